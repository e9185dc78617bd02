#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct zip;

// A zip archive whose entries are read whole, one at a time, within a bound on how much they may
// expand to: a workbook is a zip of XML, and a few hundred kilobytes of deflated zeros would
// otherwise become gigabytes in memory.
class ZipArchive
{
public:
    // What all the entries read from one archive may expand to, together.
    static constexpr qint64 MaxExpanded = 200LL * 1024 * 1024;
    // Past this size an entry may not expand more than MaxRatio times: XML reaches ten or
    // twenty, a crafted entry of repeated bytes a thousand.
    static constexpr qint64 RatioFrom = 1024 * 1024;
    static constexpr qint64 MaxRatio = 1000;

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Reads the archive's directory; the Japanese reason when it cannot, else empty. A file is
    // read in place, entry by entry, as they are asked for.
    QString open(const QString& path);
    QString openBytes(QByteArray bytes);

    bool contains(const QString& name) const;
    // The entry's bytes; none with *error set when it is missing, damaged or past the bounds.
    // Both the sizes the directory declares and the bytes that really come out are held to
    // them, so an entry that lies about its size is stopped as soon as it passes what it said.
    std::optional<QByteArray> read(const QString& name, QString* error);

    static QString tooLargeMessage();

private:
    QString opened(int zipError);
    zip* m_zip = nullptr;
    // The archive in memory, which libzip reads without copying, so it must outlive m_zip.
    QByteArray m_bytes;
    QString m_path;
    qint64 m_expanded = 0;
};
