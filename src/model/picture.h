#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class ByteSource;

// A picture of a roster cell or of the document's store. Its pixels are decoded only when it is
// drawn, at the size it is drawn, and kept in the process-wide PictureCache.
// A picture read from a file stays in the file: it keeps only where its bytes lie, reads them
// when it is drawn or saved and lets them go after, so a file of many large photos costs little
// more than its texts. Saving writes the original bytes back, never re-compressed, and a picture
// that cannot be decoded is drawn as nothing but still written back.
class Picture
{
public:
    // Bytes held in memory, kept as they are. Only the header is looked at, when asked.
    static std::shared_ptr<Picture> fromJpeg(QByteArray jpeg);
    // The length bytes at offset of a read file, left there. Only the first bytes are read for
    // the header, when asked.
    static std::shared_ptr<Picture> inSource(std::shared_ptr<const ByteSource> source,
                                             qint64 offset, qint64 length);
    // A picture taken in from a file or the clipboard, made what the file will hold: transparency
    // laid onto white, sides within what JPEG can record (scaled down to fit), and encoded.
    static std::shared_ptr<Picture> fromImage(QImage image);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The bytes to save: the original JPEG, or the image encoded at quality 90. Empty when there
    // is no picture at all, or when it cannot be encoded, which then sets *error.
    // Of a picture left in its file, read from there; empty with *error set when the file no
    // longer holds them (another program shortened it).
    QByteArray jpegBytes(QString* error = nullptr) const;

    // Where the bytes of a picture left in its file lie; a null source for one held in memory.
    const ByteSource* source() const { return m_source.get(); }
    qint64 storedLength() const { return m_length; }
    // Up to n of those bytes from `from` into to; false with *error set when the file no longer
    // holds them all. The writer copies them across in pieces this way.
    bool readStored(qint64 from, char* to, qint64 n, QString* error) const;
    // After a save: the same bytes now lie at offset of source (the file just written), and
    // the file they were read from can go.
    void moveTo(std::shared_ptr<const ByteSource> source, qint64 offset);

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
    void probeStored() const;

    const quint64 m_id;
    // Held in memory, or left in a file: the other is empty.
    mutable QByteArray m_jpeg;
    std::shared_ptr<const ByteSource> m_source;
    qint64 m_offset = 0;
    qint64 m_length = 0;
    // The only copy of a taken-in picture whose encoding failed; it is encoded again on save.
    mutable QImage m_unencoded;
    mutable bool m_probed = false;
    mutable bool m_readable = false;
    mutable QSize m_size;
};

using PictureRef = std::shared_ptr<Picture>;
