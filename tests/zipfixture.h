/*
 * Builds zip archives and small workbooks in memory and returns their bytes. xlsxOf writes the XML
 * parts as text and passes them to zipOf, which has libzip write into a growing buffer and then
 * reads that buffer back. When the archive cannot be opened or closed, the running test is marked
 * as failed and an empty array comes back, so callers go on running and must cope with no bytes.
 */
#pragma once

// Zip archives written by the tests themselves, so that no fixture is downloaded.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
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
    // zip_close gives up the archive's reference to the buffer. This extra one keeps the written
    // bytes readable afterwards and is released by zip_source_free below.
    zip_source_keep(buffer);
    for (const Entry& e : entries) {
        // The last argument 0 means libzip borrows the bytes without taking ownership, so the
        // entries must stay alive and unchanged until zip_close has read them.
        zip_source_t* s =
            zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (e.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The entries are read, compressed and written only here, so trouble with their data shows up
    // now rather than when they are added.
    if (zip_close(archive) != 0) {
        ADD_FAILURE() << "cannot write the zip";
        return {};
    }
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        // The end position gives the size; without seeking back to the start the read would find
        // nothing left.
        zip_source_seek(buffer, 0, SEEK_END);
        out.resize(zip_source_tell(buffer));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

// An .xlsx of sheets of inline strings, written by the test.
inline QByteArray xlsxOf(const std::vector<std::pair<QString, std::vector<QStringList>>>& sheets)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main +
                      "\" xmlns:r=\"" + rel + "\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<Entry> entries;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Counted from 1 and shared by three places: the first sheet has sheetId 1, relationship
        // rId1 and the part sheet1.xml. The r:id in the workbook must equal the Id in the
        // relationships.
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        book += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
        // The target is relative to the workbook's folder xl, whereas the zip entry below carries
        // the full path.
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main +
                           "\"><sheetData>";
        for (const QStringList& row : sheets[i].second) {
            sheet += "<row>";
            // Cells carry no reference, so their order alone gives the column; an empty string
            // still writes a cell and keeps later ones in place. Escaping turns "A&B" into
            // "A&amp;B", which keeps the XML well formed.
            for (const QString& cell : row)
                sheet +=
                    "<c t=\"inlineStr\"><is><t>" + cell.toHtmlEscaped().toUtf8() + "</t></is></c>";
            sheet += "</row>";
        }
        entries.push_back({"xl/worksheets/sheet" + n + ".xml", sheet + "</sheetData></worksheet>"});
    }
    entries.push_back({"xl/workbook.xml", book + "</sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    // The package's root relationship, through which a reader finds the workbook part.
    entries.push_back(
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"" +
             rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    return zipOf(entries);
}
