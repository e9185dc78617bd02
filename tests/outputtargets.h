#pragma once

// Targets that writing must handle without harm: a disk that fills up, and a pipe in place of
// a file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A disk that is full after `bytes` more bytes, for this process only: a file-size limit, with
// the signal that would end the process ignored so the write fails with EFBIG instead. Both
// are put back when the test is done with them.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// A named pipe at `path` whose every byte is read on a thread, so a writer never blocks. The
// pipe is held open for writing until received() is asked, so the reader does not stop before
// the writer under test came; a writer that replaced the pipe instead of writing into it leaves
// nothing received.
class PipeReader
{
public:
    explicit PipeReader(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_made = ::mkfifo(name.constData(), 0600) == 0;
        if (!m_made)
            return;
        m_read = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        m_hold = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        m_thread = std::thread([this] {
            char buffer[65536];
            for (;;) {
                pollfd p{m_read, POLLIN, 0};
                ::poll(&p, 1, 50);
                const ssize_t n = ::read(m_read, buffer, sizeof buffer);
                if (n > 0)
                    m_bytes.append(buffer, qsizetype(n));
                else if (n == 0)
                    return; // every writer has closed it
            }
        });
    }
    ~PipeReader()
    {
        received();
        if (m_read >= 0)
            ::close(m_read);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool made() const { return m_made && m_read >= 0 && m_hold >= 0; }

    // Everything written into the pipe, once its writers are done.
    const QByteArray& received()
    {
        if (m_hold >= 0) {
            ::close(m_hold);
            m_hold = -1;
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

    static bool isPipe(const QString& path)
    {
        struct stat st
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    bool m_made = false;
    int m_read = -1;
    int m_hold = -1;
    QByteArray m_bytes;
    std::thread m_thread;
};
