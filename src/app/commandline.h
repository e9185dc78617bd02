#pragma once

#include "model/csv.h"
#include "model/model.h"
#include "render/sheetbatch.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The program run from a shell: filled sheets, roster pages and CSV in and out, with no window.
namespace app {

// Whether the arguments ask for the command line rather than the window: any of its options.
// Decided on the raw arguments, before any application object exists, so that a batch run can
// choose a platform that needs no display.
bool wantsCommandLine(int argc, const char* const* argv);

// Where the command line writes and, for tests, how it makes its sheet targets.
struct CommandLineIo
{
    std::function<void(const QString&)> out; // --help, --version
    std::function<void(const QString&)> err; // errors, warnings and progress, one line each
    // The target of --pdf; by default a PDF file of the document's paper.
    std::function<std::unique_ptr<render::SheetTarget>(const QString& path, const Model& model)>
        makeSheetTarget;
};

// Runs the command line (arguments as QCoreApplication::arguments() gives them, the program
// first) and returns the exit status: 0 on success, 1 on any error, which leaves no output file
// behind and an earlier file of that name as it was.
int runCommandLine(const QStringList& arguments, const CommandLineIo& io);

// A .tvd file taken into a fresh model, as the window would show it. Empty with *error set
// when the file cannot be read or is damaged.
std::optional<Model> loadDocument(const QString& path, QString* error);

// Replaces the roster with the CSV's records and points the list fields and barcodes at their
// columns by name (dataimport::matchColumns). Returns the warning to show when the columns were
// matched by position, or an empty text.
QString takeDataIntoDocument(Model& model, csv::RosterRecords&& records);

} // namespace app
