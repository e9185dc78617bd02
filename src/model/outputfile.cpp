#include "model/outputfile.h"

#include "common/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
        return messages::DiskFull;
    case EDQUOT:
        return messages::QuotaExceeded;
    case EFBIG:
        return messages::FileTooBig;
    case EACCES:
    case EPERM:
        return messages::WriteNotAllowed;
    case EROFS:
        return messages::ReadOnlyPlace;
    case ENOENT:
    case ENOTDIR:
        return messages::NoFolder;
    case EISDIR:
        return messages::FolderOfThatName;
    case ENAMETOOLONG:
        return messages::NameTooLong;
    case EIO:
        return messages::DiskIoFailed;
    case 0:
        return messages::WriteFailed;
    default:
        return messages::WriteFailedBecause.arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

OutputFile::OutputFile(QString path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::openForWriting()
{
    m_reason.clear();
    struct stat st
    {
    };
    // stat, not lstat: a link is judged by what it points at.
    const bool exists = ::stat(QFile::encodeName(m_path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        failWith(EISDIR);
        return false;
    }
    // /dev/stdout and /proc/self/fd/N lead to a file the caller has open (a shell's
    // redirection): replacing it would leave that open file behind, empty, and undo ">>".
    const QString absolute = QFileInfo(m_path).absoluteFilePath();
    const bool openElsewhere = absolute.startsWith(QStringLiteral("/dev/")) ||
                               absolute.startsWith(QStringLiteral("/proc/"));
    m_inPlace = exists && (!S_ISREG(st.st_mode) || openElsewhere);
    if (m_inPlace) {
        m_file = std::make_unique<QFile>(m_path);
    } else {
        // QSaveFile would say in English that a read-only file is not writable, and errno is
        // not set by a check it makes itself.
        if (exists && !QFileInfo(m_path).isWritable()) {
            failWith(EACCES);
            return false;
        }
        auto save = std::make_unique<QSaveFile>(m_path);
        // Writing over a file we may not replace is refused rather than done in place.
        save->setDirectWriteFallback(false);
        m_file = std::move(save);
    }
    // Unbuffered, so that a full disk shows in the write that meets it, not in a flush inside
    // commit whose failure QSaveFile ignores before renaming a short file over the previous one.
    // In place, appended: truncating would wipe what a ">>" redirection keeps.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (m_inPlace)
        mode |= QIODevice::Append;
    errno = 0;
    if (!m_file->open(mode)) {
        failWith(errno);
        m_file.reset();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 OutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    if (failed() || !m_file)
        return -1;
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 n = m_file->write(data + done, size - done);
        const int error = errno;
        if (n <= 0) {
            failWith(error);
            return -1;
        }
        // A short write: the next call meets the cause and reports it.
        done += n;
    }
    return done;
}

bool OutputFile::commit()
{
    if (!m_file) {
        if (!failed())
            failWith(0);
        return false;
    }
    if (failed()) {
        cancel();
        return false;
    }
    if (auto* save = dynamic_cast<QSaveFile*>(m_file.get())) {
        errno = 0;
        if (!save->commit())
            failWith(errno);
    } else {
        errno = 0;
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            failWith(errno);
    }
    finish();
    return !failed();
}

void OutputFile::cancel()
{
    if (!m_file)
        return;
    if (auto* save = dynamic_cast<QSaveFile*>(m_file.get()))
        save->cancelWriting();
    else
        m_file->close();
    finish();
}

void OutputFile::finish()
{
    m_file.reset();
    if (isOpen())
        QIODevice::close();
}

void OutputFile::failWith(int error)
{
    if (!m_reason.isEmpty())
        return;
    // Qt can fail without the system saying why; its own text is better than a guess then.
    if (error == 0 && m_file && m_file->error() != QFileDevice::NoError &&
        !m_file->errorString().isEmpty())
        m_reason = m_file->errorString();
    else
        m_reason = writeFailureReason(error);
}
