/*
 * Reads entries out of a zip through libzip, with the archive taken either from a path or from
 * bytes in memory. Both ways of opening end in the same translation of libzip's code into a
 * message, where an empty string means success. A read judges the sizes in the directory, inflates
 * exactly the declared size, then probes for one byte more. The bytes of successful reads add up
 * in m_expanded, so the entries of one object share one budget.
 */
#include "model/ziparchive.h"

#include "common/messages.h"

#include <QFile>
#include <zip.h>

namespace {

QString damagedMessage()
{
    return messages::NotZip;
}

QString damagedEntryMessage(const QString& name)
{
    return messages::ZipPartDamaged.arg(name);
}

} // namespace

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

QString ZipArchive::tooLargeMessage()
{
    return messages::ZipTooLarge;
}

QString ZipArchive::opened(int zipError)
{
    switch (zipError) {
    case ZIP_ER_OK:
        return {};
    case ZIP_ER_NOENT:
        return messages::FileNotFound.arg(m_path);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_MEMORY:
        return messages::CannotOpen.arg(m_path);
    default:
        return damagedMessage();
    }
}

QString ZipArchive::open(const QString& path)
{
    m_path = path;
    int error = ZIP_ER_OK;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    return opened(m_zip ? ZIP_ER_OK : error);
}

QString ZipArchive::openBytes(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which still belongs to m_bytes.
    zip_source_t* source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source) {
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A successful open takes the source over and zip_discard releases it; after a failed one
        // it is still ours to free.
        if (!m_zip)
            zip_source_free(source);
    }
    const int code = m_zip ? ZIP_ER_OK : zip_error_code_zip(&error);
    zip_error_fini(&error);
    return opened(code);
}

bool ZipArchive::contains(const QString& name) const
{
    return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::optional<QByteArray> ZipArchive::read(const QString& name, QString* error)
{
    if (!m_zip) {
        *error = damagedMessage();
        return std::nullopt;
    }
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        *error = messages::ZipPartMissing.arg(name);
        return std::nullopt;
    }
    // Judged on the directory before a byte is inflated.
    const qint64 size = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(MaxExpanded) + 1));
    // Both sizes are clamped before the cast, so a huge unsigned value can't turn negative;
    // MaxExpanded + 1 still fails the test below. With 2 MiB declared, 2000 packed bytes give 1048
    // and are refused, while 2100 give 998 and pass.
    const qint64 packed = qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(size)));
    if (size > MaxExpanded - m_expanded ||
        (size > RatioFrom && (packed == 0 || size / packed > MaxRatio))) {
        *error = tooLargeMessage();
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        *error = damagedEntryMessage(name);
        return std::nullopt;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    bool failed = false;
    while (got < size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(size - got));
        // Zero here is an end before the declared size, which counts as damage just like a read
        // error.
        if (n <= 0) {
            failed = true;
            break;
        }
        got += n;
    }
    // One byte more must find the end: past it the entry expands beyond what it declared. Only
    // at the end does libzip compare the checksum, so this read also reports a damaged entry.
    char more = 0;
    const zip_int64_t extra = failed ? 0 : zip_fread(file, &more, 1);
    zip_fclose(file);
    if (extra > 0) {
        *error = tooLargeMessage();
        return std::nullopt;
    }
    if (failed || extra < 0) {
        *error = damagedEntryMessage(name);
        return std::nullopt;
    }
    m_expanded += size;
    return bytes;
}
