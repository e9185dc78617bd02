#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

// A picture of a roster cell or of the document's store. It holds the JPEG bytes the file will
// hold; its pixels are decoded only when it is drawn, at the size it is drawn, and kept in the
// process-wide PictureCache, so a file of many large photos costs its bytes and no more.
// Pictures read from a file keep their original bytes, so saving never re-compresses them and
// a picture that cannot be decoded is drawn as nothing but still written back.
class Picture
{
public:
    // Bytes read from a file, kept as they are. Only the header is looked at, when asked.
    static std::shared_ptr<Picture> fromJpeg(QByteArray jpeg);
    // A picture taken in from a file or the clipboard, made what the file will hold: transparency
    // laid onto white, sides within what JPEG can record (scaled down to fit), and encoded.
    static std::shared_ptr<Picture> fromImage(QImage image);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The bytes to save: the original JPEG, or the image encoded at quality 90. Empty when there
    // is no picture at all, or when it cannot be encoded, which then sets *error.
    QByteArray jpegBytes(QString* error = nullptr) const;

    // From the header alone; 0 x 0 when the picture cannot be read.
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    // False when the bytes are not a picture we can show. Decided without decoding the pixels
    // (a stream cut short, or too short for the size it claims, counts as unreadable), and
    // turned false as well when a decode that was tried failed.
    bool isDecodable() const;

    // The pixels for drawing at `drawn` (device pixels): at most that size, never larger than the
    // picture. Null when the picture cannot be decoded. Cheap to copy; valid after the cache has
    // dropped its copy.
    QImage image(QSize drawn) const;
    // The whole picture at its own size.
    QImage image() const { return image(size()); }

private:
    friend class PictureTestAccess;
    Picture();
    void probe() const;

    const quint64 m_id;
    mutable QByteArray m_jpeg;
    // The only copy of a taken-in picture whose encoding failed; it is encoded again on save.
    mutable QImage m_unencoded;
    mutable bool m_probed = false;
    mutable bool m_readable = false;
    mutable QSize m_size;
};

using PictureRef = std::shared_ptr<Picture>;
