#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

class QFileDevice;

// Why a file could not be written, in Japanese, from the system's error number: the common
// causes (a full disk, no permission, a read-only disk, a missing folder) in words a user can act
// on, anything else with the system's own text.
QString writeFailureReason(int error);

// A file being written that reaches its path only when every byte was taken.
//
// A regular file (or a new one) is written to a temporary file beside it and renamed over it on
// commit, so a failure leaves an earlier file as it was; a symbolic link is followed and the file
// it points at replaced, the link staying. A path that names something else (a device such as
// /dev/null or /dev/stdout, a pipe) is written in place: renaming a regular file over it would
// take the device away from everyone else. So is a path under /dev or /proc that leads to a
// regular file (/dev/stdout redirected to a file): the file is someone's open file. A folder is
// refused.
//
// Every write is checked to its last byte. Writers that ignore what write() returns (QPdfWriter)
// can still be stopped: the first failure is kept, later writes are refused, and commit() then
// fails with its reason instead of putting a short file in place.
class OutputFile : public QIODevice
{
public:
    explicit OutputFile(QString path);
    ~OutputFile() override;

    // Opens for writing; false with reason() set when the target cannot be written.
    bool openForWriting();
    // Puts the written file in place. False with reason() set, and nothing replaced, when any
    // write failed or the file could not be finished.
    bool commit();
    // Drops what was written; an earlier file stays as it was.
    void cancel();

    bool failed() const { return !m_reason.isEmpty(); }
    // The reason of the first failure, in Japanese; empty while all went well.
    QString reason() const { return m_reason; }
    // Whether the target is written in place (a device or a pipe) rather than replaced.
    bool writesInPlace() const { return m_inPlace; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void failWith(int error);
    void finish();

    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    QString m_reason;
    bool m_inPlace = false;
};
