#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

// A picture of a roster cell or of the document's store. Pictures read from a file keep their
// original JPEG bytes, so saving never re-compresses them and a picture that cannot be decoded
// is still written back; the decoded image is made once, on first use, and cached.
class Picture
{
public:
    static std::shared_ptr<Picture> fromJpeg(QByteArray jpeg);
    static std::shared_ptr<Picture> fromImage(QImage image);

    // The bytes to save: the original JPEG, or the image encoded at quality 90.
    QByteArray jpegBytes() const;
    // The decoded picture; a null image when the bytes cannot be decoded.
    const QImage& image() const;
    bool isDecodable() const { return !image().isNull(); }
    int width() const { return image().width(); }
    int height() const { return image().height(); }

private:
    Picture() = default;
    mutable QByteArray m_jpeg;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};

using PictureRef = std::shared_ptr<Picture>;
