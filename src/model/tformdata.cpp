#include "model/tformdata.h"
#include "common/defaults.h"

#include "common/helpers.h"
#include "model/tvdformat.h"
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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

// The system's reason for the last failed call on `file`. Qt reports a short write as a success
// and leaves only its "Unknown error" behind; errno, read right after the call, still names the
// cause.
QString failureReason(const QFileDevice& file, int savedErrno)
{
    const QString unknown = QCoreApplication::translate("QIODevice", "Unknown error");
    const QString qtReason = file.errorString();
    if (file.error() != QFileDevice::NoError && !qtReason.isEmpty() && qtReason != unknown)
        return qtReason;
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return qtReason;
}

} // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so a full disk shows in the write that meets it, not in a flush inside commit
    // whose failure QSaveFile ignores before renaming a short file over the previous one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        const int writeErrno = errno;
        if (n <= 0) {
            const QString reason = failureReason(file, writeErrno);
            file.cancelWriting();
            return reason;
        }
        // A short write: the next call meets the cause and reports it.
        done += qsizetype(n);
    }
    errno = 0;
    const bool flushed = file.flush();
    const int flushErrno = errno;
    if (!flushed) {
        const QString reason = failureReason(file, flushErrno);
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return failureReason(file, errno);
    return QString();
}

TFormData::TFormData(Model& model, platform::Dialogs& dialogs) : m_model(model), m_dialogs(dialogs)
{
}

void TFormData::SyokiForm()
{
    CheckDir();
    m_model.LineColor = DefaultGridLineColor;
}

void TFormData::SyokiFileData()
{
    m_model.FileData.HensyuB = false;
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

void TFormData::markChanged(Change what)
{
    m_model.FileData.HensyuB = true;
    if (hooks.changed)
        hooks.changed(what);
    // The windows showing the changed part redraw here, at once, so that no command has to know
    // which windows show its data. The document's list fields show roster values, so a roster
    // change redraws the page as well.
    if (what != Change::Document && hooks.redrawRoster)
        hooks.redrawRoster();
    if (hooks.redrawDocument)
        hooks.redrawDocument();
}

bool TFormData::AskSaveChanges()
{
    if (!m_model.FileData.HensyuB)
        return true;
    switch (m_dialogs.message(QStringLiteral("変更内容を保存しますか？"),
                              platform::Buttons::YesNoCancel, platform::Icon::Question)) {
    case platform::Answer::Yes:
        return FileSaveStart();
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
    if (!SaveDialogPath.isEmpty()) {
        request.folder = folderOf(SaveDialogPath);
        request.fileName = fileNameOf(SaveDialogPath);
    } else {
        request.folder = m_model.MyDir;
    }
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    SaveDialogPath = *chosen;

    const QString path = CheckKaku(*chosen, QStringLiteral(".tvd"));
    if (QFileInfo::exists(path)) {
        const QString question = fileNameOf(path) + QStringLiteral("は、すでに存在します。") +
                                 CRLF + QStringLiteral("上書きしますか？");
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return false;
    }
    if (!FileSaveAll(path))
        return false;
    m_model.FileData.HensyuB = false;
    return true;
}

bool TFormData::FileSaveAll(const QString& path)
{
    if (hooks.refreshPrinterSettings)
        hooks.refreshPrinterSettings();
    QString error;
    const QByteArray bytes = WriteTvd(m_model, &error);
    if (error.isEmpty())
        error = writeWholeFile(path, bytes);
    if (!error.isEmpty()) {
        m_dialogs.message(QStringLiteral("ファイルを保存できませんでした。") + CRLF + path + CRLF +
                              error,
                          platform::Buttons::Ok, platform::Icon::Error);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.message(QStringLiteral("ファイル \"%1\" を開くことができません。").arg(path) +
                              CRLF + file.errorString(),
                          platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const int headerRowHeight = hooks.headerRowHeight ? hooks.headerRowHeight() : 20;
    TvdResult result = ReadTvd(bytes, headerRowHeight);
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
    if (c.Title)
        m_model.Roster.Title = *c.Title;
    m_model.TableData = std::move(c.TableData);
    m_model.Roster.FontSize = c.FontSize;
    m_model.Roster.FontName = c.FontName;
    m_model.PaperData = std::move(c.PaperData);
    m_model.PicData = std::move(c.PicData);
    MemoPrinterNamePaper = c.MemoPrinterNamePaper;
    auto takeTexts = [](RPaperSettingTexts& to, const RPaperSettingTexts& from) {
        to.MemoPaperSize = from.MemoPaperSize;
        to.MemoPaperOri = from.MemoPaperOri;
        to.MemoWmm = from.MemoWmm;
        to.MemoHmm = from.MemoHmm;
    };
    takeTexts(m_model.PaperSetting, c.PaperSetting);
    if (c.hasListSetting) {
        MemoPrinterNameList = c.MemoPrinterNameList;
        takeTexts(m_model.ListSetting, c.ListSetting);
    }

    OpenFileName = path;
    refreshAfterRead();
    if (c.undecodablePictures > 0)
        m_dialogs.message(
            QStringLiteral("読み込めない画像が %1 個ありました。").arg(c.undecodablePictures) +
                CRLF + QStringLiteral("その画像は表示されませんが、データは保存されます。"),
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
