#include "model/tformdata.h"
#include "common/defaults.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "model/bytesource.h"
#include "model/outputfile.h"
#include "model/tvdformat.h"
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString fileNameOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    OutputFile file(path);
    if (!file.openForWriting())
        return file.reason();
    file.write(bytes);
    if (!file.commit())
        return file.reason();
    return QString();
}

// One step of the history: what one command (or one drag, one run of keys) changed in the
// roster's cells, its look and the document, before and after.
class HistoryStep : public QUndoCommand
{
public:
    HistoryStep(TFormData& data, TFormData::Change what, const QString& text, int mergeKey)
        : QUndoCommand(text), m_data(data), what(what), mergeKey(mergeKey)
    {
    }

    int id() const override { return mergeKey ? 1 : -1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* later = static_cast<const HistoryStep*>(other);
        // A step taken back and given again is closed: typing after a redo is a step of its own.
        if (m_replayed || later->mergeKey != mergeKey ||
            later->roster.has_value() != roster.has_value())
            return false;
        if (roster) {
            // Only the same cells can be folded: the earlier state of other cells would be lost.
            // Row heights may differ in their runs (one row dragged, then all set on release).
            const auto sameRects = [](const undo::RosterPart& a, const undo::RosterPart& b) {
                if (a.blocks.size() != b.blocks.size() || a.rows != b.rows || a.cols != b.cols)
                    return false;
                for (size_t i = 0; i < a.blocks.size(); ++i) {
                    const undo::CellRect& x = a.blocks[i].rect;
                    const undo::CellRect& y = b.blocks[i].rect;
                    if (x.col != y.col || x.row != y.row || x.cols != y.cols || x.rows != y.rows)
                        return false;
                }
                return true;
            };
            // Runs apart would leave the heights between them unknown.
            const auto touching = [](const undo::RosterPart& a, const undo::RosterPart& b) {
                return a.heights.empty() || b.heights.empty() ||
                       (a.heightsFrom <= b.heightsFrom + int(b.heights.size()) &&
                        b.heightsFrom <= a.heightsFrom + int(a.heights.size()));
            };
            if (!sameRects(roster->second, later->roster->first) ||
                roster->first.rows != roster->second.rows ||
                !touching(roster->first, later->roster->first))
                return false;
            undo::joinHeights(roster->first, later->roster->first);
            undo::RosterPart after = later->roster->second;
            undo::joinHeights(after, roster->second);
            roster->second = std::move(after);
        }
        if (later->look) {
            if (!look)
                look = later->look;
            else
                look->second = later->look->second;
        }
        if (later->document) {
            if (!document)
                document = later->document;
            else
                document->append(*later->document);
        }
        if (what != later->what)
            what = TFormData::Change::RosterShape;
        // Typing erased again, a drag brought back to its start: the step changes nothing and
        // leaves the history, so that a file back at its saved state is unchanged again.
        if (!document && (!roster || undo::samePart(roster->first, roster->second)) &&
            (!look || undo::sameLook(look->first, look->second)))
            setObsolete(true);
        return true;
    }

    void undo() override
    {
        m_replayed = true;
        m_data.replay(*this, false);
    }

    void redo() override
    {
        // The command has already done its work when it is pushed.
        if (m_done) {
            m_replayed = true;
            m_data.replay(*this, true);
        }
        m_done = true;
    }

    TFormData& m_data;
    TFormData::Change what;
    int mergeKey;
    bool m_done = false;
    bool m_replayed = false;
    std::optional<std::pair<undo::RosterPart, undo::RosterPart>> roster;
    std::optional<std::pair<undo::RosterLook, undo::RosterLook>> look;
    std::optional<undo::DocumentDiff> document;
};

TFormData::TFormData(Model& model, platform::Dialogs& dialogs) : m_model(model), m_dialogs(dialogs)
{
    m_history = std::make_unique<QUndoStack>();
    // Each step keeps only what it changed, but a long session must still not grow without end.
    m_history->setUndoLimit(100);
    // The dirty flag follows the history: undoing back to the saved state clears it.
    QObject::connect(m_history.get(), &QUndoStack::cleanChanged, m_history.get(),
                     [this](bool clean) { setDirty(!clean); });
    m_look = undo::lookOf(m_model.roster);
    m_document = undo::documentOf(m_model);
    m_model.roster.attach(this);
    m_model.document.attach(this);
}

TFormData::~TFormData()
{
    if (m_model.roster.recorder() == static_cast<RosterRecorder*>(this))
        m_model.roster.attach(nullptr);
    if (m_model.document.recorder() == static_cast<DocumentRecorder*>(this))
        m_model.document.attach(nullptr);
    // The stack reports a last clean change while it is destroyed, when the windows its hooks
    // reach may be gone already.
    QObject::disconnect(m_history.get(), nullptr, nullptr, nullptr);
}

void TFormData::setDirty(bool dirty)
{
    m_model.FileData.HensyuB = dirty;
    if (hooks.fileStateChanged)
        hooks.fileStateChanged();
}

void TFormData::setShownPath(const QString& path)
{
    m_shownPath = path;
    // The commands that propose a name of their own (the PDF of every row) read it from the model.
    m_model.FileData.FileName = path;
}

void TFormData::takeRoster(Roster&& roster)
{
    m_model.roster = std::move(roster);
}

void TFormData::startHistory(const QString& path, bool saved)
{
    setShownPath(path);
    OpenEdit fresh;
    fresh.depth = m_edit.depth;
    fresh.implicit = m_edit.implicit;
    fresh.text = m_edit.text;
    fresh.mergeKey = m_edit.mergeKey;
    m_edit = std::move(fresh);
    m_history->clear();
    m_history->setClean();
    m_look = undo::lookOf(m_model.roster);
    m_document = undo::documentOf(m_model);
    if (saved) {
        setDirty(false);
        return;
    }
    // No undoing reaches a saved state of this content.
    m_history->resetClean();
    setDirty(true);
    notify(Change::RosterShape);
}

void TFormData::SyokiForm()
{
    CheckDir();
    m_model.LineColor = DefaultGridLineColor;
}

void TFormData::SyokiFileData()
{
    setDirty(false);
    m_model.FileData.FileName.clear();
}

void TFormData::CheckDir()
{
    // The desktop's special folders always exist on the systems this was first written for;
    // on Linux a fresh account may lack the documents folder, so it is made first.
    const QString appData = platform::applicationDataFolder();
    const QString documents = platform::documentsFolder();
    QDir().mkpath(appData);
    QDir().mkpath(documents);

    SSDir = appData + QStringLiteral("/Vantory");
    DataDir = SSDir + QStringLiteral("/Tavelin");
    m_model.MyDir = documents + QLatin1Char('/') + SampleMyDir;
    platform::createFolder(SSDir);
    platform::createFolder(DataDir);
    platform::createFolder(DataDir + QStringLiteral("/TavelinFile"));
    platform::createFolder(m_model.MyDir);
}

TFormData::Edit::~Edit()
{
    if (m_data)
        m_data->closeEdit();
}

TFormData::Edit TFormData::edit(const QString& text, int mergeKey)
{
    openEdit(text, mergeKey);
    return Edit(*this);
}

void TFormData::openEdit(const QString& text, int mergeKey)
{
    if (m_edit.depth++ > 0)
        return;
    m_edit = OpenEdit{};
    m_edit.depth = 1;
    m_edit.text = text;
    m_edit.mergeKey = mergeKey;
}

void TFormData::closeEdit()
{
    if (m_edit.depth == 0 || --m_edit.depth > 0)
        return;
    const bool changed = m_edit.changed;
    const Change what = m_edit.shape    ? Change::RosterShape
                        : m_edit.roster ? Change::Cells
                                        : Change::Document;
    if (changed)
        record(what, m_edit.text, m_edit.mergeKey);
    m_edit = OpenEdit{};
}

void TFormData::openEditIfNone()
{
    // A change made outside any edit is an edit of its own, closed once it is reported.
    if (m_edit.depth == 0) {
        openEdit(QString(), 0);
        m_edit.implicit = true;
    }
}

void TFormData::willChangeCells(const Roster& roster, const CellRect& cells)
{
    if (m_replaying)
        return;
    openEditIfNone();
    if (!m_edit.sized) {
        m_edit.before.cols = roster.colCount();
        m_edit.before.rows = roster.rowCount();
        m_edit.sized = true;
    }
    if (cells.cols <= 0 || cells.rows <= 0)
        return;
    // Cells named again (changed twice in one edit) keep their first state, so that an edit
    // that ends where it began is seen to change nothing. Only the last few blocks are looked
    // at: an edit's cells come in runs, and a cell taken twice still undoes right.
    const auto& blocks = m_edit.before.blocks;
    for (size_t i = blocks.size(), seen = 0; i-- > 0 && seen < 8; ++seen) {
        const CellRect& b = blocks[i].rect;
        if (cells.col >= b.col && cells.row >= b.row && cells.col + cells.cols <= b.col + b.cols &&
            cells.row + cells.rows <= b.row + b.rows)
            return;
    }
    undo::addBlock(m_edit.before.blocks, undo::takeBlock(roster, cells));
}

void TFormData::willChangeHeights(const Roster& roster, int from, int to)
{
    willChangeCells(roster, CellRect{});
    if (m_replaying)
        return;
    const std::vector<int>& now = roster.rowHeights();
    from = std::clamp(from, 0, int(now.size()));
    to = std::clamp(to, from, int(now.size()));
    undo::RosterPart& part = m_edit.before;
    // The heights named so far stay a single run: one that lies apart is joined by the
    // untouched heights in between, which are still as they were.
    if (part.heights.empty()) {
        part.heightsFrom = from;
        part.heights.assign(now.begin() + from, now.begin() + to);
        return;
    }
    if (from < part.heightsFrom) {
        part.heights.insert(part.heights.begin(), now.begin() + from,
                            now.begin() + part.heightsFrom);
        part.heightsFrom = from;
    }
    const int end = part.heightsFrom + int(part.heights.size());
    if (to > end)
        part.heights.insert(part.heights.end(), now.begin() + end, now.begin() + to);
}

void TFormData::rosterChanged(bool shape)
{
    if (m_replaying)
        return;
    // The title, fonts, columns and print paper name nothing before they change.
    openEditIfNone();
    m_edit.changed = true;
    m_edit.roster = true;
    m_edit.shape = m_edit.shape || shape;
    if (m_edit.implicit)
        closeEdit();
}

void TFormData::documentChanged()
{
    if (m_replaying)
        return;
    openEditIfNone();
    m_edit.changed = true;
    m_edit.document = true;
    if (m_edit.implicit)
        closeEdit();
}

void TFormData::record(Change what, const QString& text, int mergeKey)
{
    // A window taking up an undone state may report what it shows; that is no new step.
    if (m_replaying) {
        notify(what);
        return;
    }
    auto step = std::make_unique<HistoryStep>(*this, what, text, mergeKey);
    if (m_edit.sized) {
        undo::RosterPart& before = m_edit.before;
        undo::RosterScope scope;
        for (const undo::CellBlock& b : before.blocks)
            scope.cells.push_back(b.rect);
        scope.heightsFrom = before.heightsFrom;
        scope.heightsTo = before.heightsFrom + int(before.heights.size());
        undo::RosterPart after = undo::captureRosterAfter(m_model.roster, scope, before);
        // An edit that named cells and then left them as they were keeps nothing of them.
        if (!undo::samePart(before, after)) {
            for (undo::CellBlock& b : before.blocks)
                b.squeeze();
            step->roster.emplace(std::move(before), std::move(after));
        }
        m_edit.before = {};
        m_edit.sized = false;
    }
    undo::RosterLook look = undo::lookOf(m_model.roster);
    if (!undo::sameLook(look, m_look)) {
        step->look.emplace(m_look, look);
        m_look = std::move(look);
    }
    undo::DocumentDiff diff = undo::diffDocument(m_document, m_model);
    if (!diff.empty()) {
        step->document = std::move(diff);
        m_document = undo::documentOf(m_model);
    }
    // A command that changed nothing records nothing and leaves the file as it was marked.
    if (step->roster || step->look || step->document) {
        m_history->push(step.release());
        // A step folded into the one before it leaves the clean state unchanged.
        setDirty(!m_history->isClean());
    }
    notify(what);
}

void TFormData::replay(const HistoryStep& step, bool after)
{
    const QScopedValueRollback<bool> replaying(m_replaying, true);
    undo::CellRect shown;
    if (step.roster) {
        const undo::RosterPart& part = after ? step.roster->second : step.roster->first;
        undo::restoreRoster(m_model.roster, part);
        // The first block is the command's own; grown rows follow it.
        for (const undo::CellBlock& b : part.blocks)
            if (b.rect.cols > 0 && b.rect.rows > 0) {
                shown = b.rect;
                break;
            }
    }
    if (step.look)
        undo::restoreLook(m_model.roster, after ? step.look->second : step.look->first);
    bool paperChanged = false;
    std::vector<size_t> elements;
    if (step.document) {
        undo::applyDocument(m_model, *step.document, after);
        paperChanged =
            step.document->sizeBefore.has_value() || step.document->settingBefore.has_value();
        const size_t count = after ? step.document->countAfter : step.document->countBefore;
        for (size_t i : step.document->indices)
            if (i < count && m_model.document.element(i).Syu != ElementKind::Deleted)
                elements.push_back(i);
    }
    m_look = undo::lookOf(m_model.roster);
    m_document = undo::documentOf(m_model);
    if ((step.roster || step.look) && hooks.showRosterStep)
        hooks.showRosterStep(shown);
    if (step.document && hooks.showDocumentStep)
        hooks.showDocumentStep(elements, paperChanged);
    notify(step.what);
}

TFormData::Following TFormData::follow(std::function<void(Change)> listener, Order order)
{
    m_listeners.push_back({++m_lastListener, order, std::move(listener)});
    return Following(*this, m_lastListener);
}

TFormData::Following::~Following()
{
    if (!m_data)
        return;
    auto& all = m_data->m_listeners;
    all.erase(
        std::remove_if(all.begin(), all.end(), [this](const Listener& l) { return l.id == m_id; }),
        all.end());
}

void TFormData::notify(Change what)
{
    // The windows showing the changed part redraw here, at once, so that no command has to know
    // which windows show its data. A listener may leave while being told: the list is copied.
    const std::vector<Listener> listeners = m_listeners;
    for (Order order : {Order::First, Order::Redraw})
        for (const Listener& l : listeners)
            if (l.order == order)
                l.call(what);
}

bool TFormData::AskSaveChanges()
{
    if (!m_model.FileData.HensyuB)
        return true;
    switch (m_dialogs.message(messages::SaveChanges, platform::Buttons::YesNoCancel,
                              platform::Icon::Question)) {
    case platform::Answer::Yes:
        return FileSave();
    case platform::Answer::No:
        return true;
    default:
        return false;
    }
}

bool TFormData::FileSaveStart()
{
    platform::FileRequest request;
    request.filter = platform::TvdFilter;
    // The name last typed into this dialog, else the open file's.
    const QString proposal = SaveDialogPath.isEmpty() ? m_shownPath : SaveDialogPath;
    if (!proposal.isEmpty()) {
        request.folder = folderOf(proposal);
        request.fileName = fileNameOf(proposal);
    } else {
        request.folder = m_model.MyDir;
    }
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    SaveDialogPath = *chosen;

    const QString path = CheckKaku(*chosen, QStringLiteral(".tvd"));
    if (QFileInfo::exists(path)) {
        const QString question = messages::Overwrite.arg(fileNameOf(path));
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return false;
    }
    if (!FileSaveAll(path))
        return false;
    savedTo(path);
    return true;
}

bool TFormData::FileSave()
{
    if (m_shownPath.isEmpty())
        return FileSaveStart();
    const QFileInfo open(m_shownPath);
    // The save writes a temporary file beside the target, so it is the folder that must be
    // writable. A read-only one is proposed in the working folder under the same name.
    if (!QFileInfo(open.absolutePath()).isWritable()) {
        SaveDialogPath = m_model.MyDir + QLatin1Char('/') + open.fileName();
        return FileSaveStart();
    }
    if (!FileSaveAll(m_shownPath))
        return false;
    savedTo(m_shownPath);
    return true;
}

void TFormData::savedTo(const QString& path)
{
    setShownPath(path);
    m_history->setClean();
    setDirty(false);
}

bool TFormData::FileSaveAll(const QString& path)
{
    const QString error = SaveTvd(m_model, path);
    if (!error.isEmpty()) {
        m_dialogs.message(messages::SaveFailed.arg(path, error), platform::Buttons::Ok,
                          platform::Icon::Error);
        return false;
    }
    return true;
}

void TFormData::FileLoadStart()
{
    if (!AskSaveChanges())
        return;
    platform::FileRequest request;
    request.filter = platform::TvdFilter;
    request.folder = m_model.MyDir;
    const std::optional<QString> chosen = m_dialogs.openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    SyokiFileData();
    if (hooks.resetRosterSelection)
        hooks.resetRosterSelection();
    FileLoadAll(*chosen);
    if (hooks.hideCellEditor)
        hooks.hideCellEditor();
}

bool TFormData::FileLoadAll(const QString& path)
{
    // Read in place: the pictures stay in the file, which stays open while any of them is left.
    QString openError;
    std::shared_ptr<const ByteSource> file = openByteSource(path, &openError);
    if (!file) {
        m_dialogs.message(messages::CannotOpen.arg(path) + CRLF + openError, platform::Buttons::Ok,
                          platform::Icon::Error);
        return false;
    }

    const int headerRowHeight = hooks.headerRowHeight ? hooks.headerRowHeight() : 20;
    TvdResult result = ReadTvd(std::move(file), headerRowHeight);
    if (auto* error = std::get_if<TvdError>(&result)) {
        m_dialogs.message(error->message, platform::Buttons::Ok,
                          error->kind == TvdError::NewerVersion ? platform::Icon::None
                                                                : platform::Icon::Error);
        // A refused newer file still has the windows show the open file as it stands.
        if (error->kind == TvdError::NewerVersion)
            refreshAfterRead();
        return false;
    }

    TvdContent& c = std::get<TvdContent>(result);
    FileHeaderSoftName = c.FileHeaderSoftName;
    FileHeaderVer = c.FileHeaderVer;
    MemoPrinterNamePaper = c.MemoPrinterNamePaper;
    if (c.hasListSetting)
        MemoPrinterNameList = c.MemoPrinterNameList;
    const int undecodablePictures = c.undecodablePictures;
    TakeTvdContent(std::move(c), m_model);

    OpenFileName = path;
    refreshAfterRead();
    // After the windows took the file in: what drawing fills in is part of the opened state.
    startHistory(path);
    if (undecodablePictures > 0)
        m_dialogs.message(messages::UndecodablePictures.arg(undecodablePictures),
                          platform::Buttons::Ok, platform::Icon::Warning);
    return true;
}

void TFormData::refreshAfterRead()
{
    if (hooks.refreshRoster)
        hooks.refreshRoster();
    if (hooks.startDesigner)
        hooks.startDesigner();
    if (hooks.rebuildDesignerPage)
        hooks.rebuildDesignerPage();
    if (hooks.refreshPreviewPaper)
        hooks.refreshPreviewPaper();
    if (hooks.showDesigner)
        hooks.showDesigner();
}
