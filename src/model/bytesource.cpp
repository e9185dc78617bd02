/*
 * Reads ranges of bytes at absolute offsets, from memory or from an open file, behind one
 * interface. openByteSource picks the kind: input that can seek becomes a FileSource, sequential
 * input is read whole into a MemorySource. The size is fixed at opening, so a later read can still
 * come up short if the file has shrunk.
 */
#include "model/bytesource.h"

#include "common/messages.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

QByteArray ByteSource::block(qint64 offset, qint64 n) const
{
    QByteArray out(qsizetype(std::max<qint64>(n, 0)), Qt::Uninitialized);
    const qint64 got = read(offset, out.data(), n);
    // Cuts off the uninitialized tail after a short read. A failed read's -1 becomes 0, so the
    // caller gets an empty array.
    out.truncate(qsizetype(std::max<qint64>(got, 0)));
    return out;
}

// The base is initialized before m_bytes, so the size is taken before the bytes are moved away.
MemorySource::MemorySource(QByteArray bytes) : ByteSource(bytes.size()), m_bytes(std::move(bytes))
{
}

qint64 MemorySource::read(qint64 offset, char* to, qint64 n) const
{
    if (offset < 0 || n < 0)
        return -1;
    // With 10 bytes, offset 8 and n 5 give 2; offset 12 gives -2, clamped to 0.
    const qint64 count = std::clamp<qint64>(m_bytes.size() - offset, 0, n);
    if (count > 0)
        std::copy_n(m_bytes.constData() + offset, count, to);
    return count;
}

QByteArray MemorySource::block(qint64 offset, qint64 n) const
{
    if (offset < 0 || n < 0)
        return {};
    const qint64 count = std::clamp<qint64>(m_bytes.size() - offset, 0, n);
    if (count == 0)
        return {};
    // The array points into m_bytes without owning it, so it must not outlive this source.
    return QByteArray::fromRawData(m_bytes.constData() + offset, qsizetype(count));
}

namespace {

// Unbuffered: every read is a positioned read of its own range, never a read ahead kept.
std::unique_ptr<QFile> openFile(const QString& path, QString* error)
{
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return file;
    if (error)
        *error = file->errorString();
    return nullptr;
}

} // namespace

std::shared_ptr<FileSource> FileSource::open(const QString& path, QString* error)
{
    std::unique_ptr<QFile> file = openFile(path, error);
    if (!file)
        return nullptr;
    if (file->isSequential()) {
        if (error)
            *error = messages::NotAFile;
        return nullptr;
    }
    const qint64 size = file->size();
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<FileSource>(new FileSource(std::move(file), size));
}

std::shared_ptr<const ByteSource> openByteSource(const QString& path, QString* error)
{
    std::unique_ptr<QFile> file = openFile(path, error);
    if (!file)
        return nullptr;
    if (file->isSequential())
        return std::make_shared<MemorySource>(file->readAll());
    const qint64 size = file->size();
    return std::shared_ptr<FileSource>(new FileSource(std::move(file), size));
}

FileSource::FileSource(std::unique_ptr<QFile> file, qint64 size)
    : ByteSource(size), m_file(std::move(file))
{
}

// Defined here because deleting m_file needs the complete QFile, which the header only declares.
FileSource::~FileSource() = default;

qint64 FileSource::read(qint64 offset, char* to, qint64 n) const
{
    if (offset < 0 || n < 0)
        return -1;
    // pread keeps no position, so pictures sharing the file never disturb each other's reads.
    const int fd = m_file->handle();
    qint64 done = 0;
    // One pread may return less than asked, so the loop goes on from where the last one stopped.
    while (done < n) {
        const ssize_t got = ::pread(fd, to + done, size_t(n - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An error after some bytes reports those bytes; -1 means that none were read.
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break; // the file ends here now
        done += got;
    }
    return done;
}
