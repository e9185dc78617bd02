#pragma once

// Zip archives written by the tests themselves, so that no fixture is downloaded.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <vector>
#include <zip.h>

struct Entry
{
    QString name;
    QByteArray data;
    // Stored rather than deflated, so that a test can reach into its bytes.
    bool stored = false;
};

// The bytes of a zip holding the entries, written by libzip in memory.
inline QByteArray zipOf(const std::vector<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        ADD_FAILURE() << "cannot make a zip";
        return {};
    }
    zip_source_keep(buffer);
    for (const Entry& e : entries) {
        zip_source_t* s =
            zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (e.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        ADD_FAILURE() << "cannot write the zip";
        return {};
    }
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        out.resize(zip_source_tell(buffer));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}
