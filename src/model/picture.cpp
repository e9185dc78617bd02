#include "model/picture.h"

#include "platform/imagecodec.h"

std::shared_ptr<Picture> Picture::fromJpeg(QByteArray jpeg)
{
    auto p = std::shared_ptr<Picture>(new Picture);
    p->m_jpeg = std::move(jpeg);
    return p;
}

std::shared_ptr<Picture> Picture::fromImage(QImage image)
{
    auto p = std::shared_ptr<Picture>(new Picture);
    p->m_image = std::move(image);
    p->m_decoded = true;
    return p;
}

QByteArray Picture::jpegBytes() const
{
    if (m_jpeg.isEmpty() && !m_image.isNull())
        m_jpeg = platform::encodeJpeg(m_image);
    return m_jpeg;
}

const QImage& Picture::image() const
{
    if (!m_decoded) {
        m_decoded = true;
        m_image = platform::decodeImage(m_jpeg).image;
    }
    return m_image;
}
