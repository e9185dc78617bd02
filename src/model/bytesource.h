#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

// Where the bytes of a read .tvd file are: in memory, or in the file itself, kept open. The
// reader parses through one, and the pictures it makes keep theirs to read their bytes when they
// are drawn or saved, so the photos of a large roster are never all in memory at once.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // The size when it was opened; the reader checks every length against it.
    qint64 size() const { return m_size; }
    // Up to n bytes from offset into to; the count read. Fewer than asked when the source now
    // ends sooner (a file another program shortened while it was open), -1 on a failed read.
    virtual qint64 read(qint64 offset, char* to, qint64 n) const = 0;
    // n bytes from offset, or fewer (see read). Only the reader's use, while it holds the
    // source: the bytes of a source in memory are not copied out.
    virtual QByteArray block(qint64 offset, qint64 n) const;

protected:
    explicit ByteSource(qint64 size) : m_size(size) {}

private:
    const qint64 m_size;
};

// Bytes already in memory: the fuzzer's and the tests' files.
class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(QByteArray bytes);
    qint64 read(qint64 offset, char* to, qint64 n) const override;
    QByteArray block(qint64 offset, qint64 n) const override;

private:
    const QByteArray m_bytes;
};

// An open file read in place; it stays open for as long as anything holds it, even after the
// path is saved over (the rename leaves the open file whole until the last holder lets go).
class FileSource final : public ByteSource
{
public:
    // Null with *error set (the system's reason) when the file cannot be opened for reading, or
    // is a pipe or a device, which cannot be read at an offset.
    static std::shared_ptr<FileSource> open(const QString& path, QString* error = nullptr);
    ~FileSource() override;
    qint64 read(qint64 offset, char* to, qint64 n) const override;

private:
    friend std::shared_ptr<const ByteSource> openByteSource(const QString& path, QString* error);
    FileSource(std::unique_ptr<QFile> file, qint64 size);
    std::unique_ptr<QFile> m_file;
};

// A file to read: a regular one in place, a pipe or a device (a shell's /dev/stdin) read whole
// into memory, as it can be read only once. Null with *error set when it cannot be opened.
std::shared_ptr<const ByteSource> openByteSource(const QString& path, QString* error = nullptr);
