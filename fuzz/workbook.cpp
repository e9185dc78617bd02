// The workbook reader on any bytes: a workbook whose sheets read into records, or a reason,
// never a crash, a hang or memory past the archive's bounds; and records that a roster takes.
#include "model/csv.h"
#include "model/spreadsheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const std::unique_ptr<spreadsheet::Workbook> book = spreadsheet::Workbook::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!book) {
        if (error.isEmpty()) {
            fprintf(stderr, "FINDING: a workbook refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    for (int sheet = 0; sheet < book->sheetNames().size() && sheet < 4; ++sheet) {
        // Bounded as the window bounds a list, but smaller, so that a lying count is cheap.
        csv::RosterRecords records(100000);
        const QString reason = book->read(
            {sheet, {}}, [&records](QStringList&& r, int) { return records.add(std::move(r)); });
        if (!reason.isEmpty() || records.empty() || records.tooMany())
            continue;
        Roster table;
        records.takeInto(table, 90, 20, 20);
        if (table.rowCount() < 1 || table.colCount() < 1) {
            fprintf(stderr, "FINDING: records that make no roster\n");
            std::abort();
        }
    }
    return 0;
}
