// The CSV reader on any bytes: records or a reason, never a crash; what it reads can be taken
// into a roster, and the roster written and read again gives the same records.
#include "model/csv.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = csv::parse(bytes);
    const auto* records = std::get_if<std::vector<QStringList>>(&parsed);
    if (!records) {
        const auto& error = std::get<csv::ParseError>(parsed);
        if (error.message.isEmpty() || error.line < 1) {
            fprintf(stderr, "FINDING: an error without a line or a reason\n");
            std::abort();
        }
        return 0;
    }
    Roster table;
    csv::takeIntoRoster(table, *records, 90, 20, 20);
    const QByteArray written = csv::writeRoster(table);
    const auto back = csv::parse(written);
    const auto* reread = std::get_if<std::vector<QStringList>>(&back);
    if (!reread) {
        fprintf(stderr, "FINDING: the reader refused what the writer wrote\n");
        std::abort();
    }
    // Written again from what was read back, the roster gives the same bytes.
    Roster again;
    csv::takeIntoRoster(again, *reread, 90, 20, 20);
    if (csv::writeRoster(again) != written) {
        fprintf(stderr, "FINDING: roster changed on a CSV write and read\n");
        std::abort();
    }
    return 0;
}
