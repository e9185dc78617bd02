#include "model/picture.h"

#include "common/messages.h"
#include "model/bytesource.h"
#include "model/picturecache.h"
#include "platform/imagecodec.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// What a picture left in its file first reads for its header: a JPEG's own (tables, frame, scan
// header) is a few hundred bytes when the program wrote it. Longer headers are read again.
constexpr qint64 HeadBytes = 4096;

QString shortenedFileMessage()
{
    return QStringLiteral(
        "画像のデータを読み込めませんでした。開いているファイルがほかのプログラムに"
        "よって変更された可能性があります。");
}

quint64 nextPictureId()
{
    static std::atomic<quint64> next = 0;
    return ++next;
}

// Scales a side over what JPEG records down to fit, keeping the proportions.
QImage withinJpegSides(const QImage& image)
{
    const int longest = std::max(image.width(), image.height());
    if (longest <= platform::JpegMaxSide)
        return image;
    const double f = double(platform::JpegMaxSide) / longest;
    const int w = std::clamp(int(std::lround(image.width() * f)), 1, platform::JpegMaxSide);
    const int h = std::clamp(int(std::lround(image.height() * f)), 1, platform::JpegMaxSide);
    return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Picture::Picture() : m_id(nextPictureId()) {}

Picture::~Picture()
{
    PictureCache::instance().forget(m_id);
}

std::shared_ptr<Picture> Picture::fromJpeg(QByteArray jpeg)
{
    auto p = std::shared_ptr<Picture>(new Picture);
    p->m_jpeg = std::move(jpeg);
    return p;
}

std::shared_ptr<Picture> Picture::inSource(std::shared_ptr<const ByteSource> source, qint64 offset,
                                           qint64 length)
{
    auto p = std::shared_ptr<Picture>(new Picture);
    p->m_source = std::move(source);
    p->m_offset = offset;
    p->m_length = length;
    return p;
}

std::shared_ptr<Picture> Picture::fromImage(QImage image)
{
    auto p = std::shared_ptr<Picture>(new Picture);
    p->m_probed = true;
    p->m_size = QSize(0, 0);
    if (image.isNull())
        return p;
    const QImage stored = withinJpegSides(platform::flattenOnWhite(image));
    p->m_size = stored.size();
    p->m_readable = true;
    p->m_jpeg = platform::encodeJpeg(stored);
    // The encoder's buffer grows in steps; a roster of many photos would keep a third more
    // than their bytes.
    p->m_jpeg.squeeze();
    if (p->m_jpeg.isEmpty())
        p->m_unencoded = stored;
    else
        // Just taken in, it is likely drawn next: the pixels at hand spare the first decode.
        PictureCache::instance().insert(p->m_id, stored);
    return p;
}

QByteArray Picture::jpegBytes(QString* error) const
{
    if (m_source) {
        QByteArray bytes(qsizetype(m_length), Qt::Uninitialized);
        if (!readStored(0, bytes.data(), m_length, error))
            return {};
        return bytes;
    }
    if (m_jpeg.isEmpty() && !m_unencoded.isNull()) {
        QString reason;
        m_jpeg = platform::encodeJpeg(m_unencoded, &reason);
        if (m_jpeg.isEmpty()) {
            if (error)
                *error = messages::PictureSaveFailed +
                         (reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
            return {};
        }
        m_unencoded = QImage();
    }
    return m_jpeg;
}

bool Picture::readStored(qint64 from, char* to, qint64 n, QString* error) const
{
    if (m_source && from >= 0 && n >= 0 && from + n <= m_length &&
        m_source->read(m_offset + from, to, n) == n)
        return true;
    if (error)
        *error = shortenedFileMessage();
    return false;
}

void Picture::moveTo(std::shared_ptr<const ByteSource> source, qint64 offset)
{
    if (!m_source || !source)
        return;
    m_source = std::move(source);
    m_offset = offset;
}

void Picture::probe() const
{
    if (m_probed)
        return;
    m_probed = true;
    if (m_source) {
        probeStored();
        return;
    }
    const platform::ImageProbe found = platform::probeImage(m_jpeg);
    m_readable = found.readable();
    m_size = m_readable ? found.size : QSize(0, 0);
}

void Picture::probeStored() const
{
    m_readable = false;
    m_size = QSize(0, 0);
    char last[2] = {};
    if (m_length > 2 && !readStored(m_length - 2, last, 2, nullptr))
        return;
    // The start is read again with four times as much while it does not hold the whole header;
    // at worst that is the whole picture, which tells for sure.
    for (qint64 want = std::min(HeadBytes, m_length);; want = std::min(want * 4, m_length)) {
        QByteArray head(qsizetype(want), Qt::Uninitialized);
        if (!readStored(0, head.data(), want, nullptr))
            return;
        const std::optional<platform::ImageProbe> found =
            platform::probeImageStart(head, m_length, QByteArrayView(last, 2));
        if (found) {
            m_readable = found->readable();
            m_size = m_readable ? found->size : QSize(0, 0);
            return;
        }
        if (want >= m_length)
            return;
    }
}

QSize Picture::size() const
{
    probe();
    return m_size;
}

bool Picture::isDecodable() const
{
    probe();
    return m_readable;
}

QImage Picture::image(QSize drawn) const
{
    if (!isDecodable() || drawn.width() <= 0 || drawn.height() <= 0)
        return QImage();
    if (!m_unencoded.isNull())
        return m_unencoded;
    const QSize target(std::min(drawn.width(), m_size.width()),
                       std::min(drawn.height(), m_size.height()));
    PictureCache& cache = PictureCache::instance();
    if (QImage kept = cache.find(m_id, target); !kept.isNull())
        return kept;
    QImage decoded;
    if (const QImage whole = cache.find(m_id, m_size); !whole.isNull()) {
        decoded = whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (m_source) {
        // Read for this decode only. A file shortened since it was opened draws nothing, and
        // is tried again next time, as the file may come back.
        const QByteArray bytes = jpegBytes();
        if (bytes.isEmpty())
            return QImage();
        decoded = platform::decodeImage(bytes, target).image;
    } else {
        decoded = platform::decodeImage(m_jpeg, target).image;
    }
    if (!decoded.isNull() && decoded.size() != target)
        decoded = decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (decoded.isNull()) {
        // Not tried again on every paint; the bytes are still saved as they are.
        m_readable = false;
        m_size = QSize(0, 0);
        return QImage();
    }
    cache.insert(m_id, decoded);
    return decoded;
}
