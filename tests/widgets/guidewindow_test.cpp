/*
 * Checks the guide's pages as files on disk, then the window that shows them. The page tests load
 * the source tree's HTML into a map by file name and pick out links, anchors and pictures with
 * regular expressions, so they need no window. The window tests open a GuideWindow on the same
 * folder, wait until it is exposed, and click at points mapped from a viewport into window
 * coordinates. For web addresses, a QObject registered as the https handler takes the desktop's
 * place, so no browser starts.
 */
#include "widgets/guidewindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using widgets::GuideWindow;

namespace {

// The macro has to be a string literal, as it is joined to the path by literal concatenation.
const QString Guide = QStringLiteral(TAVELIN_SOURCE_DIR "/data/guide");

// Every page of the guide, by file name.
std::map<QString, QString> guidePages()
{
    std::map<QString, QString> pages;
    const QDir dir(Guide);
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        // A page that cannot be opened is left out of the map without a failure here.
        if (f.open(QIODevice::ReadOnly))
            pages[name] = QString::fromUtf8(f.readAll());
    }
    return pages;
}

// The values of every attribute `name` in html, as written.
QStringList attributeValues(const QString& html, const QString& pattern)
{
    // The value must be the pattern's first capture group, so alternatives before it are written
    // as non-capturing groups.
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto it = re.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

QStringList hrefs(const QString& html)
{
    // The leading space class keeps data-href from matching. Only values in double quotes are
    // found.
    return attributeValues(html, QStringLiteral("\\shref=\"([^\"]*)\""));
}

QStringList anchors(const QString& html)
{
    // Both attributes count, so an element with id="a" and name="a" yields "a" twice.
    return attributeValues(html, QStringLiteral("\\s(?:id|name)=\"([^\"]*)\""));
}

bool leavesTheGuide(const QString& link)
{
    return link.startsWith(QStringLiteral("https://")) ||
           link.startsWith(QStringLiteral("http://")) || link.startsWith(QStringLiteral("mailto:"));
}

// Where the link with `href` lies in the browser's page, in the guide window's coordinates,
// scrolled into view; nothing when the page has no such link.
std::optional<QPoint> linkPoint(GuideWindow& window, const QString& href)
{
    QTextBrowser* browser = window.browser();
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Compared with the href as written in the page, anchor included; the first match
            // wins.
            if (f.charFormat().anchorHref() != href)
                continue;
            QTextCursor at(browser->document());
            // The middle of the fragment, so that the click lands inside the link's text: 6
            // characters starting at position 40 give 43.
            at.setPosition(f.position() + f.length() / 2);
            // Scrolling comes before cursorRect, whose result is relative to the viewport and
            // changes with each scroll.
            browser->setTextCursor(at);
            browser->ensureCursorVisible();
            return browser->viewport()->mapTo(&window, browser->cursorRect(at).center());
        }
    return std::nullopt;
}

// Takes the links the guide hands to the desktop.
class DesktopLinks : public QObject
{
    Q_OBJECT
public:
    // Filled by open, which QDesktopServices calls by name through the meta-object; hence
    // Q_INVOKABLE and the moc file included at the end.
    QList<QUrl> opened;
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
};

} // namespace

TEST(GuidePages, EveryLinkLeadsToAPageAndPlaceOfTheGuide)
{
    const std::map<QString, QString> pages = guidePages();
    // Without this, a wrong folder would give an empty map and the loop below would pass with
    // nothing checked.
    ASSERT_TRUE(pages.count(QStringLiteral("index.html")));
    // What a page loads comes from the guide itself: it is read with no network, and the
    // window runs no scripts.
    const QRegularExpression fetched(
        QStringLiteral("<(?:img|link|script|iframe|object|embed|audio|video|source)\\s[^>]*"
                       "(?:src|href)=\"(?:[a-z]+:|/)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const auto& [file, html] : pages) {
        const std::string page = file.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << page;
        // Matches a value starting with a scheme or a slash: src="/a.png" fails, the relative
        // src="img/a.png" passes.
        EXPECT_FALSE(html.contains(fetched)) << page;
        for (const QString& href : hrefs(html)) {
            if (leavesTheGuide(href))
                continue;
            // "print.html#pdf" splits into "print.html" and "pdf". "#pdf" leaves the target empty
            // and means the page itself; with no # the anchor is empty.
            const QString target = href.section(QLatin1Char('#'), 0, 0);
            const QString anchor = href.section(QLatin1Char('#'), 1);
            const QString targetFile = target.isEmpty() ? file : target;
            EXPECT_TRUE(QFileInfo(Guide + QLatin1Char('/') + targetFile).isFile())
                << page << " -> " << href.toStdString();
            // A target outside the map, such as a picture, has no anchors to look up, and pages.at
            // would throw for it.
            if (anchor.isEmpty() || !pages.count(targetFile))
                continue;
            EXPECT_TRUE(anchors(pages.at(targetFile)).contains(anchor))
                << page << " -> " << href.toStdString();
        }
        // An anchor given twice would take a link to the first one only.
        const QStringList own = anchors(html);
        EXPECT_EQ(own.size(), QSet<QString>(own.begin(), own.end()).size()) << page;
    }
}

TEST(GuidePages, EveryPictureShownIsInTheGuide)
{
    for (const auto& [file, html] : guidePages())
        for (const QString& src :
             attributeValues(html, QStringLiteral("<img\\s[^>]*src=\"([^\"]*)\"")))
            EXPECT_TRUE(QFileInfo(Guide + QLatin1Char('/') + src).isFile())
                << file.toStdString() << ": " << src.toStdString();
}

TEST(GuidePages, EveryPageIsReachedFromTheContents)
{
    const std::map<QString, QString> pages = guidePages();
    // Pages are marked when queued, not when read, so pages that link to each other are visited
    // once and the walk ends.
    std::set<QString> reached{QStringLiteral("index.html")};
    std::vector<QString> next{QStringLiteral("index.html")};
    while (!next.empty()) {
        const QString page = next.back();
        next.pop_back();
        if (!pages.count(page))
            continue;
        for (const QString& href : hrefs(pages.at(page))) {
            const QString target = href.section(QLatin1Char('#'), 0, 0);
            // The insert stands last, so it runs only for pages of the guide. A bare "#place" has
            // an empty target and is dropped by the .html test.
            if (target.endsWith(QStringLiteral(".html")) && !leavesTheGuide(href) &&
                reached.insert(target).second)
                next.push_back(target);
        }
    }
    for (const auto& [file, html] : pages)
        EXPECT_TRUE(reached.count(file)) << file.toStdString() << " is linked from no page";
}

TEST(GuideFolder, TheInstalledGuideComesFirstThenTheSourceTrees)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("prefix/bin"));
    const QString installed = dir.filePath(QStringLiteral("prefix/share/vantory-tavelin/guide"));
    const QString source = dir.filePath(QStringLiteral("src/data/guide"));
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this lambda, not
    // the test.
    const auto place = [](const QString& folder) {
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/index.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    QDir().mkpath(bin);
    // Neither: the installed place, for a message to name.
    EXPECT_EQ(widgets::guideFolderFor(bin, source), installed);
    place(source);
    // The cases build on each other: the source folder is tried while it is the only one, before
    // the installed one is put in place and wins.
    EXPECT_EQ(widgets::guideFolderFor(bin, source), source);
    EXPECT_EQ(widgets::guideFolderFor(bin, QString()), installed);
    place(installed);
    EXPECT_EQ(widgets::guideFolderFor(bin, source), installed);
    // The program run from the build folder finds the pages of its source tree.
    EXPECT_TRUE(QFileInfo::exists(widgets::guideFolder() + QStringLiteral("/index.html")));
}

TEST(GuideWindow, ItsContentsListEveryPageAndAClickShowsIt)
{
    GuideWindow window(Guide, nullptr);
    window.showPage();
    // The click further down goes to the native window and relies on laid-out geometry, so the
    // window must be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.shownPage(), QStringLiteral("index.html"));
    QListWidget* list = window.contents();
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);

    QFile index(Guide + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QList<widgets::GuideEntry> entries =
        widgets::guideContents(QString::fromUtf8(index.readAll()));
    // Row 0 is the start page, which is not among the entries, so entry i stands at row i + 1.
    ASSERT_EQ(list->count(), entries.size() + 1);
    std::set<QString> listed;
    // The anchor is cut off because an entry may point to a place within a page, while the pages
    // are compared by file name.
    for (const widgets::GuideEntry& e : entries)
        listed.insert(e.target.section(QLatin1Char('#'), 0, 0));
    for (const auto& [file, html] : guidePages())
        EXPECT_TRUE(listed.count(file) || file == QStringLiteral("index.html"))
            << file.toStdString() << " is missing from the contents";
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(list->item(i + 1)->text(), entries[i].title);

    // A click on an entry, through the window as the user makes it.
    int print = -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].target == QStringLiteral("print.html"))
            print = i + 1;
    // Still -1 when no entry leads to print.html; stopping here keeps a null item out of the calls
    // below.
    ASSERT_GT(print, 0);
    // Scrolled first, as the rectangle of a row out of view would put the click outside the
    // viewport.
    list->scrollToItem(list->item(print));
    const QPoint at =
        list->viewport()->mapTo(&window, list->visualItemRect(list->item(print)).center());
    // Sent to the window rather than the list, so Qt itself finds the widget under the point.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window.shownPage(), QStringLiteral("print.html"));
    EXPECT_EQ(list->currentRow(), print);
    EXPECT_TRUE(window.browser()->documentTitle().contains(QStringLiteral("印刷")))
        << window.browser()->documentTitle().toStdString();
}

TEST(GuideWindow, LinksGoToOtherPagesAndTheirPlacesWebAddressesToTheDesktop)
{
    GuideWindow window(Guide, nullptr);
    window.showPage(QStringLiteral("index.html#first-steps"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.shownPage(), QStringLiteral("index.html#first-steps"));
    // "はじめの一歩" is an entry of its own.
    EXPECT_EQ(window.contents()->currentItem()->text(), QStringLiteral("はじめの一歩"));

    // A link of the page, clicked where it stands.
    const std::optional<QPoint> link = linkPoint(window, QStringLiteral("print.html#pdf"));
    // Has to be an ASSERT, since the optional is dereferenced next.
    ASSERT_TRUE(link) << "index.html has no link to print.html#pdf";
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, *link);
    EXPECT_EQ(window.shownPage(), QStringLiteral("print.html#pdf"));

    DesktopLinks desktop;
    // Registered for the whole process, so it is removed again while desktop is still alive.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "open");
    const QUrl web(QStringLiteral("https://vantory.example.jp/tavelin/"));
    // The signal is emitted by hand, so no page has to contain this address.
    emit window.browser()->anchorClicked(web);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(desktop.opened, QList<QUrl>{web});
    EXPECT_EQ(window.shownPage(), QStringLiteral("print.html#pdf")) << "stays on the guide's page";
}

#include "guidewindow_test.moc"
