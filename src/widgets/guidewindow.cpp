/*
 * Finds the guide's folder, reads the table of contents out of its index page and shows the pages
 * in a browser beside that list. List rows, links within the guide and showPage() all lead to
 * open(), which records the page in m_shown before loading it; the browser's own steps back and
 * forth arrive through sourceChanged instead. After either, markShown() moves the list's highlight
 * to the page shown. Targets are kept relative to the folder, as "page.html#anchor", so that
 * entries and the shown page can be compared as text.
 */
#include "widgets/guidewindow.h"

#include "model/model.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

namespace widgets {

namespace {

const QString IndexPage = QStringLiteral("index.html");

bool holdsGuide(const QString& folder)
{
    // Without the test for an empty folder, the joined path would be /index.html at the root of
    // the file system.
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/index.html")).isFile();
}

// A link's target as QUrl reads a relative one; a file name of the guide needs no escaping.
QUrl inFolder(const QString& folder, const QString& page)
{
    // The slash at the end makes the folder itself the base; without it, resolving a page against
    // .../guide would replace "guide" by the page's name.
    return QUrl::fromLocalFile(QDir::cleanPath(folder) + QLatin1Char('/')).resolved(QUrl(page));
}

} // namespace

QString guideFolderFor(const QString& executableFolder, const QString& sourceFolder)
{
    // Cleaned so that a message shows /usr/share/..., not /usr/bin/../share/...
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/vantory-tavelin/guide"));
    if (holdsGuide(installed))
        return installed;
    if (holdsGuide(sourceFolder))
        return QDir::cleanPath(sourceFolder);
    // With no guide in either place the installed path is still returned, so the result is not
    // proof that the guide exists.
    return installed;
}

QString guideFolder()
{
#ifdef TAVELIN_GUIDE_SOURCE
    const QString source = QString::fromUtf8(TAVELIN_GUIDE_SOURCE);
#else
    const QString source;
#endif
    return guideFolderFor(platform::executableFolder(), source);
}

QList<GuideEntry> guideContents(const QString& indexHtml)
{
    // The shortest match ends at the first closing tag, so a list nested in the contents would cut
    // them short there. Only the first such list is read, and in its links href must be the first
    // attribute.
    static const QRegularExpression list(
        QStringLiteral("<ol\\s+class=\"contents\"[^>]*>(.*?)</ol>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    QList<GuideEntry> entries;
    const QRegularExpressionMatch contents = list.match(indexHtml);
    if (!contents.hasMatch())
        return entries;
    for (auto it = link.globalMatch(contents.captured(1)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString target = m.captured(1);
        // An anchor within the index page gets its file name, "#start" becoming
        // "index.html#start", the form shownPage() returns.
        if (target.startsWith(QLatin1Char('#')))
            target.prepend(IndexPage);
        // Going through a document fragment drops inner tags and decodes entities; simplified()
        // turns line breaks and runs of blanks into single spaces.
        const QString title =
            QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText().simplified();
        entries.append({title, target});
    }
    return entries;
}

bool opensOnDesktop(const QUrl& url, const QString& folder)
{
    if (!url.isLocalFile())
        return true;
    const QString path = QDir::cleanPath(url.toLocalFile());
    // The slash keeps a sibling such as /x/guide2/a.html from passing as part of /x/guide.
    // Cleaning the path first resolves "..", so /x/guide/../a.html counts as outside.
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    return !path.startsWith(root) || !path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

GuideWindow::GuideWindow(const QString& folder, QWidget* owner)
    : QWidget(owner, Qt::Window), m_folder(QDir::cleanPath(folder)), m_owner(owner)
{
    setWindowTitle(QStringLiteral("使い方 - ") + SoftWareName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(this);
    layout->addWidget(split);
    m_contents = new QListWidget(split);
    m_browser = new QTextBrowser(split);
    // Every link goes through follow(), which keeps the window to the guide's own pages.
    m_browser->setOpenLinks(false);
    m_browser->setSearchPaths({m_folder});
    split->setStretchFactor(1, 1);
    split->setSizes({280, 680});

    // Entered before the index is read, so the list has this row even when the file cannot be
    // opened. List rows and m_entries share their indexes and must be filled in the same order.
    m_entries.append({QStringLiteral("目次"), IndexPage});
    QFile index(m_folder + QLatin1Char('/') + IndexPage);
    if (index.open(QIODevice::ReadOnly))
        m_entries.append(guideContents(QString::fromUtf8(index.readAll())));
    for (const GuideEntry& entry : m_entries)
        m_contents->addItem(entry.title);

    const auto openEntry = [this](int row) {
        // The list reports row -1 when no entry is current.
        if (row >= 0 && row < m_entries.size())
            open(inFolder(m_folder, m_entries[row].target));
    };
    connect(m_contents, &QListWidget::currentRowChanged, this, openEntry);
    // A click on the entry already chosen goes back to its place after scrolling away.
    connect(m_contents, &QListWidget::itemClicked, this,
            [this, openEntry](QListWidgetItem* item) { openEntry(m_contents->row(item)); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &GuideWindow::follow);
    // The browser's own steps back and forth (Alt+Left, Alt+Right) show another page too.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // Anchors are left out of the comparison: after open() has stored a.html#b, a report of
        // a.html must not overwrite it and lose the anchor.
        if (url.adjusted(QUrl::RemoveFragment) != m_shown.adjusted(QUrl::RemoveFragment)) {
            m_shown = url;
            markShown();
        }
    });
    resize(960, 720);
}

void GuideWindow::follow(const QUrl& link)
{
    // A link such as "#part" is relative to the page shown; before any page has been shown, the
    // index serves as the base.
    const QUrl base = m_shown.isEmpty() ? inFolder(m_folder, IndexPage) : m_shown;
    const QUrl target = base.resolved(link);
    if (opensOnDesktop(target, m_folder)) {
        QDesktopServices::openUrl(target);
        return;
    }
    open(target);
}

void GuideWindow::open(const QUrl& page)
{
    // toLocalFile() leaves out the anchor, so only the file is tested. For a missing page m_shown
    // and the highlight stay as they were. Otherwise m_shown is set before setSource(), whose
    // sourceChanged signal compares against it.
    if (QFileInfo::exists(page.toLocalFile())) {
        // The browser keeps no anchor in its source, and a page shown again at another anchor
        // is no change of it: the page and place shown are kept here.
        m_shown = page;
        m_browser->setSource(page);
        markShown();
        return;
    }
    m_browser->setHtml(QStringLiteral("<p>使い方のページが見つかりません。</p><p>%1</p>")
                           .arg(page.toLocalFile().toHtmlEscaped()));
}

QString GuideWindow::shownPage() const
{
    const QUrl& source = m_shown;
    if (!source.isLocalFile())
        return QString();
    QString page = QDir(m_folder).relativeFilePath(source.toLocalFile());
    if (source.hasFragment())
        page += QLatin1Char('#') + source.fragment();
    return page;
}

void GuideWindow::markShown()
{
    // The entry of the page and anchor shown, else the first entry of its page.
    const QString shown = shownPage();
    const QString file = shown.section(QLatin1Char('#'), 0, 0);
    // With a.html#x shown and the entries index.html and a.html#top, the first loop finds nothing
    // and the second picks row 1. If no entry names the file, -1 clears the current row.
    int row = -1;
    for (int i = 0; i < m_entries.size() && row < 0; ++i)
        if (m_entries[i].target == shown)
            row = i;
    for (int i = 0; i < m_entries.size() && row < 0; ++i)
        if (m_entries[i].target.section(QLatin1Char('#'), 0, 0) == file)
            row = i;
    // Unblocked, the row change would open the entry's own target and jump away from the anchor
    // just shown.
    const QSignalBlocker quiet(m_contents);
    m_contents->setCurrentRow(row);
}

void GuideWindow::takeOwner(QWidget* owner)
{
    if (!owner || parentWidget() == owner)
        return;
    const QRect where = geometry();
    // The flags are passed again because setParent() without them would turn the window into a
    // plain child widget. Reparenting also hides it; showPage() shows it afterwards.
    setParent(owner, windowFlags());
    if (m_placed)
        setGeometry(where);
}

void GuideWindow::showPage(const QString& page)
{
    QWidget* modal = QApplication::activeModalWidget();
    // A modal dialog blocks input to windows that are not its children, so the guide is moved
    // under it while it is active. A dialog that is itself a descendant of this window is passed
    // over, since taking it as parent would make a cycle.
    takeOwner(modal && modal != this && !isAncestorOf(modal) ? modal : m_owner.data());
    open(inFolder(m_folder, page.isEmpty() ? IndexPage : page));
    if (!m_placed && parentWidget()) {
        // The first time over the window it was opened from; later where the user left it.
        const QRect over = parentWidget()->window()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        const QRect area = screen ? screen->availableGeometry() : over;
        resize(size().boundedTo(area.size()));
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(over.center());
        // Centred over a window near the left edge, x could come to -80; it is raised to the
        // screen's left edge. The size was bounded first, so the window is no larger than the
        // available area.
        move(std::max(placed.x(), area.left()), std::max(placed.y(), area.top()));
    }
    m_placed = true;
    show();
    raise();
    activateWindow();
}

} // namespace widgets
