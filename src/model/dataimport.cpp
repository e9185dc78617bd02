/*
 * Prepares a freshly read roster to take the place of the open one, and then puts it there.
 * Columns are paired by trimmed name through columnNamed, so a column may stand elsewhere in the
 * new list and still be recognised. Order matters: loadPhotos comes before keepPictures if new
 * photos are to win over old ones, and whatever reads the old roster (keepPictures, carryColumns,
 * matchColumns) has to run before replaceCells overwrites it. Column 0 holds row numbers and row 0
 * the names, so searches for data start at 1. Worker threads are used in loadPhotos alone.
 */
#include "model/dataimport.h"

#include "common/messages.h"
#include "model/barcodeelement.h"
#include "model/picture.h"
#include "platform/imagecodec.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace dataimport {

// Goes by the text after the last dot and never opens the file: "a.JPG" passes, while "a.jpg.txt"
// and a name without a dot do not.
bool namesPictureFile(QStringView name)
{
    static const QStringList extensions = {QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                           QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("gif"),  QStringLiteral("webp"),
                                           QStringLiteral("tif"),  QStringLiteral("tiff"),
                                           QStringLiteral("heic"), QStringLiteral("heif")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringView extension = name.sliced(dot + 1);
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString& e) {
        return extension.compare(e, Qt::CaseInsensitive) == 0;
    });
}

QString photoPath(QStringView cell, const QString& folder)
{
    QString name = cell.trimmed().toString();
    if (name.isEmpty())
        return {};
    // Tested before the backslashes are replaced, so a path that is already absolute on this
    // platform does not get the folder put before it.
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    // With folder "/lists", the cell "photos\a.jpg" becomes "/lists/photos/a.jpg".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(folder).filePath(name));
}

// Counts, column by column, the filled data cells and those whose file exists; blank cells count
// neither for nor against a column.
std::vector<PhotoColumn> photoColumns(const Roster& table, const QString& folder)
{
    std::vector<PhotoColumn> found;
    for (int c = 1; c < table.colCount(); ++c) {
        PhotoColumn column;
        column.column = c;
        for (int r = 1; r < table.rowCount(); ++r) {
            const QStringView text = table.text(r, c).trimmed();
            if (text.isEmpty())
                continue;
            ++column.filled;
            // The extension first: a column of names or numbers never touches the disk.
            if (namesPictureFile(text) && QFileInfo(photoPath(text, folder)).isFile())
                ++column.found;
        }
        // Strictly more than half: 3 files found for 5 filled cells pass, 2 for 4 do not. A column
        // without filled cells is left out.
        if (column.filled > 0 && column.found * 2 > column.filled)
            found.push_back(column);
    }
    return found;
}

// The comparison is exact in case, and the first of several columns with the same name wins. A
// blank name matches nothing, so that two unnamed columns are never paired.
int columnNamed(const Roster& table, QStringView name)
{
    const QStringView wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int c = 1; c < table.colCount(); ++c)
        if (table.columnName(c).trimmed() == wanted)
            return c;
    return -1;
}

namespace {

// One cell's photo on its way through loadPhotos. Afterwards a filled jpeg means success, an empty
// one with a reason means failure, and both empty means that loading stopped before its turn.
struct PhotoJob
{
    int row = 0;
    int column = 0;
    QString path;
    QByteArray jpeg; // the photo as it will be stored
    QString reason;  // why there is none
};

// A photo as the picture button stores it: upright, within the side, transparency on white.
void takeIn(PhotoJob& job)
{
    // The extension is checked again here because loadPhotos queues any text that is not blank in
    // the chosen columns, not just picture names.
    if (!namesPictureFile(job.path)) {
        job.reason = platform::imageFailureMessage(platform::ImageFailure::UnknownFormat);
        return;
    }
    if (!QFileInfo::exists(job.path)) {
        job.reason = messages::PhotoNotFound;
        return;
    }
    platform::DecodedImage decoded = platform::readImageFile(job.path, PhotoMaxSide);
    if (decoded.image.isNull()) {
        job.reason = decoded.error;
        return;
    }
    job.jpeg = platform::encodeJpeg(platform::flattenOnWhite(decoded.image), &job.reason);
    // A failure has to leave a reason, since loadPhotos reads a job with neither photo nor reason
    // as one that was not reached.
    if (job.jpeg.isEmpty() && job.reason.isEmpty())
        job.reason = messages::PictureSaveFailed;
}

} // namespace

// Runs in three stages: collect the jobs, let workers fill them in while this thread reports
// progress, then store the results once the workers have been joined. The jobs vector must not
// grow after the workers start, as they hold references into it.
std::vector<PhotoProblem> loadPhotos(Roster& table, const std::vector<int>& columns,
                                     const QString& folder, const Progress& progress)
{
    std::vector<PhotoJob> jobs;
    for (int r = 1; r < table.rowCount(); ++r)
        for (const int c : columns) {
            // Column numbers outside the data columns are skipped, and a cell that already holds a
            // picture keeps it.
            if (c < 1 || c >= table.colCount() || table.picture(r, c))
                continue;
            const QString path = photoPath(table.text(r, c), folder);
            if (!path.isEmpty())
                jobs.push_back({r, c, path, {}, {}});
        }

    // Decoding and encoding are most of the time and touch nothing shared; the roster is
    // changed on this thread only, after.
    std::atomic<size_t> next = 0;
    // Workers look at this between photos, so a photo already begun is finished, and is still
    // stored below.
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::condition_variable wake;
    size_t done = 0;
    const auto work = [&] {
        // The atomic increment hands an index to a single worker, so no two touch the same job and
        // the jobs themselves need no lock.
        for (size_t i = next++; i < jobs.size() && !stop; i = next++) {
            takeIn(jobs[i]);
            const std::lock_guard lock(mutex);
            ++done;
            wake.notify_one();
        }
    };
    // The limit of 8 also bounds how many decoded photos are in memory at once. With fewer jobs
    // than threads, just one thread per job is started.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads && size_t(t) < jobs.size(); ++t)
        workers.emplace_back(work);
    {
        // Told before the first photo and after the last, and between as they are done.
        std::unique_lock lock(mutex);
        for (;;) {
            if (progress) {
                const int now = int(done);
                // The lock is released during the callback; otherwise workers would wait on a slow
                // window to count their photos.
                lock.unlock();
                const bool goOn = progress(now, int(jobs.size()));
                lock.lock();
                if (!goOn) {
                    stop = true;
                    break;
                }
            }
            if (done >= jobs.size())
                break;
            // The timeout brings progress round again about ten times a second even while no photo
            // finishes, so a stop request need not wait for a large one.
            wake.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    // Joined after a stop as well: the workers use this function's locals, and joining makes their
    // writes to the jobs visible here.
    for (std::thread& w : workers)
        w.join();

    std::vector<PhotoProblem> problems;
    for (PhotoJob& job : jobs) {
        if (!job.jpeg.isEmpty()) {
            table.setCell(job.row, job.column, 1, {}, Picture::fromJpeg(std::move(job.jpeg)));
            continue;
        }
        // Stopped before its turn: it keeps its name, which is no problem of the file's.
        if (job.reason.isEmpty())
            continue;
        problems.push_back({job.row, job.column, job.path, job.reason});
    }
    return problems;
}

QStringList photoProblemLines(const Roster& table, const std::vector<PhotoProblem>& problems,
                              int most)
{
    QStringList lines;
    for (const PhotoProblem& p : problems) {
        if (lines.size() == most) {
            // With 25 problems and most at 20, this line follows the twentieth and counts the
            // other 5. Exactly 20 problems get no such line.
            lines << messages::AndMore.arg(problems.size() - size_t(most));
            break;
        }
        // The three texts go into one arg() call, so a "%1" inside a column or file name is not
        // taken for a placeholder.
        lines << messages::PhotoProblemLine.arg(p.row).arg(
            table.columnName(p.column).trimmed().toString(), QFileInfo(p.path).fileName(),
            p.reason);
    }
    return lines;
}

std::vector<int> keyColumns(const Roster& old, const Roster& fresh)
{
    std::vector<int> keys;
    // Both rosters need at least one data row below the names; without one there is nothing to
    // match.
    if (old.rowCount() < 2 || fresh.rowCount() < 2)
        return keys;
    for (int c = 1; c < fresh.colCount(); ++c) {
        if (columnNamed(old, fresh.columnName(c)) < 0)
            continue;
        std::unordered_set<QString> seen;
        bool unique = true;
        for (int r = 1; r < fresh.rowCount() && unique; ++r) {
            const QString value = fresh.text(r, c).trimmed().toString();
            // A blank or repeated value rules the column out, and the loop condition then ends the
            // scan at that row.
            unique = !value.isEmpty() && seen.insert(value).second;
        }
        if (unique)
            keys.push_back(c);
    }
    // A member's number outlives a name, which two members may share and a marriage changes:
    // a column named as a number or a code is offered first.
    const auto isCode = [&fresh](int c) {
        const QStringView name = fresh.columnName(c);
        for (const char* word : {"番号", "ID", "ＩＤ", "コード", "No", "NO", "№"})
            if (name.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                return true;
        return false;
    };
    // Stable, so column order holds within both groups: keys 1, 3, 4 with 3 named as a code become
    // 3, 1, 4.
    std::stable_partition(keys.begin(), keys.end(), isCode);
    return keys;
}

// Works in two passes: index old's rows by key and its pictures by row, then walk fresh and look
// both up. Blank keys are not indexed, so rows without a key match nothing.
int keepPictures(const Roster& old, Roster& fresh, int keyColumn)
{
    const int oldKey = columnNamed(old, fresh.columnName(keyColumn));
    if (keyColumn < 1 || keyColumn >= fresh.colCount() || oldKey < 0)
        return 0;
    // Old rows by their key; a value found twice matches its first row, as a reader would.
    std::unordered_map<QString, int> rowOf;
    for (int r = 1; r < old.rowCount(); ++r) {
        const QString key = old.text(r, oldKey).trimmed().toString();
        if (!key.isEmpty())
            rowOf.emplace(key, r);
    }
    // Old columns holding pictures, by the column of fresh with their name.
    std::unordered_map<int, int> columnIn;
    std::unordered_map<int, std::vector<int>> picturesOfRow; // old row -> old columns
    for (const auto& [r, c] : old.nonTextCells()) {
        if (r < 1 || !old.picture(r, c))
            continue;
        if (!columnIn.count(c))
            columnIn[c] = columnNamed(fresh, old.columnName(c));
        // columnNamed gave -1 for a column that fresh lacks; its pictures are dropped here.
        if (columnIn[c] > 0)
            picturesOfRow[r].push_back(c);
    }
    int carried = 0;
    for (int r = 1; r < fresh.rowCount(); ++r) {
        const auto match = rowOf.find(fresh.text(r, keyColumn).trimmed().toString());
        if (match == rowOf.end())
            continue;
        const int from = match->second;
        const auto pictures = picturesOfRow.find(from);
        if (pictures == picturesOfRow.end())
            continue;
        for (const int oc : pictures->second) {
            const int c = columnIn[oc];
            const QStringView now = fresh.text(r, c).trimmed();
            // Two old columns of one name lead to the same cell; the first picture put there makes
            // the second be skipped.
            if (fresh.picture(r, c) || !(now.isEmpty() || namesPictureFile(now)))
                continue;
            fresh.setCell(r, c, old.kind(from, oc), {}, old.picture(from, oc));
            ++carried;
        }
        // Heights are only raised, and only for rows whose old row had pictures in a column that
        // fresh also has.
        if (old.rowHeight(from) > fresh.rowHeight(r))
            fresh.setRowHeight(r, old.rowHeight(from));
    }
    return carried;
}

int usualRowHeight(const Roster& table, int fallback)
{
    std::unordered_map<int, int> count;
    int usual = fallback;
    int most = 0;
    for (int r = 1; r < table.rowCount(); ++r) {
        const int h = table.rowHeight(r);
        // The first of equally common heights, as the eye reads the roster from the top.
        if (++count[h] > most) {
            most = count[h];
            usual = h;
        }
    }
    return usual > 0 ? usual : fallback;
}

void carryColumns(const Roster& old, Roster& fresh)
{
    for (int c = 1; c < fresh.colCount(); ++c) {
        const int from = columnNamed(old, fresh.columnName(c));
        if (from > 0)
            fresh.setColumn(c, old.column(from));
    }
}

// All or nothing: one name not found turns matching by name off for the whole document, but the
// loop goes on so that missing lists every such name.
ColumnMatch matchColumns(const Model& model, const QStringList& header)
{
    ColumnMatch match;
    match.byName = true;
    const Roster& table = model.roster;
    for (const RPaperData& e : model.document.elements()) {
        if (!bindsRosterColumn(e))
            continue;
        if (e.ListCol < 1 || e.ListCol >= table.colCount() || match.column.count(e.ListCol))
            continue;
        const QString name = table.text(0, e.ListCol).trimmed().toString();
        int found = -1;
        // A column without a name is not searched for and so counts as not found.
        for (int j = 0; j < header.size() && !name.isEmpty(); ++j) {
            if (header[j].trimmed() == name) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            match.byName = false;
            if (!match.missing.contains(name))
                match.missing << name;
            continue;
        }
        // The list's fields start at 0 while roster column 0 is the row number, hence the shift:
        // the second name in the header is column 2.
        match.column[e.ListCol] = found + 1;
    }
    if (!match.byName)
        match.column.clear();
    return match;
}

void pointFields(Document& document, const ColumnMatch& match)
{
    if (!match.byName)
        return;
    for (size_t i = 0; i < document.size(); ++i) {
        const RPaperData& e = document.element(i);
        if (!bindsRosterColumn(e))
            continue;
        const auto it = match.column.find(e.ListCol);
        // Each element is visited once and looked up by its old column, so a swap of columns 1 and
        // 2 comes out right. Going through change() lets the document's recorder hear of it.
        if (it != match.column.end() && it->second != e.ListCol)
            document.change(i, [col = it->second](RPaperData& f) { f.ListCol = col; });
    }
}

// The order matters: drop pictures and kinds that will not remain, resize, write the texts row by
// row, then put fresh's kinds and pictures on top. Heights and column settings come after the
// resize, when all their rows and columns exist.
void replaceCells(Roster& table, const Roster& fresh)
{
    // Pictures and kinds the new cells do not have go first: a row's texts leave them be.
    for (const auto& [r, c] : table.nonTextCells())
        if (r >= fresh.rowCount() || c >= fresh.colCount() ||
            (fresh.kind(r, c) == 0 && !fresh.picture(r, c)))
            table.setCell(r, c, 0, table.text(r, c), nullptr);
    table.resize(fresh.colCount(), fresh.rowCount());
    std::vector<uint32_t> ends(size_t(fresh.colCount()));
    for (int r = 0; r < fresh.rowCount(); ++r) {
        QString texts;
        for (int c = 0; c < fresh.colCount(); ++c) {
            texts += fresh.text(r, c);
            // The running length marks where a cell's text ends: "a" and "bc" give "abc" with ends
            // 1 and 3. An empty cell repeats the end before it.
            ends[size_t(c)] = uint32_t(texts.size());
        }
        table.setRowTexts(r, std::move(texts), ends);
    }
    for (const auto& [r, c] : fresh.nonTextCells())
        table.setCell(r, c, fresh.kind(r, c), fresh.text(r, c), fresh.picture(r, c));
    for (int r = 0; r < fresh.rowCount(); ++r)
        table.setRowHeight(r, fresh.rowHeight(r));
    for (int c = 0; c < fresh.colCount(); ++c)
        table.setColumn(c, fresh.column(c));
}

} // namespace dataimport
