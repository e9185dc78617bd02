#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QListWidget;
class QTextBrowser;

// The user guide "使い方": pages of HTML written for the program (data/guide), read in a window
// of their own beside the program's windows.
namespace widgets {

// The folder the guide is read from: the installed one, <exe>/../share/vantory-tavelin/guide,
// when it holds index.html; else the source tree's, for a program run from its build folder;
// else the installed one all the same, so that a message can name where it was looked for.
QString guideFolderFor(const QString& executableFolder, const QString& sourceFolder);
// The same for this program, with the source tree it was built from.
QString guideFolder();

// One line of the guide's contents: its title and the page (with an anchor) it leads to,
// relative to the guide folder.
struct GuideEntry
{
    QString title;
    QString target;
    bool operator==(const GuideEntry&) const = default;
};
// The contents as index.html lists them: the links of its <ol class="contents">, in order, an
// anchor of index.html itself written as "index.html#anchor".
QList<GuideEntry> guideContents(const QString& indexHtml);

// Whether a link followed in the guide leaves it for the desktop (a web address, mail, a file
// that is no page of the guide) rather than being shown in the window. `url` is resolved
// already; `folder` is the guide's.
bool opensOnDesktop(const QUrl& url, const QString& folder);

// The guide's window: the contents on the left, the page on the right. One window serves the
// whole program; it is shown again where it was.
class GuideWindow : public QWidget
{
    Q_OBJECT
public:
    // `owner` is the window the guide belongs to when no modal window is up (the frame).
    GuideWindow(const QString& folder, QWidget* owner);

    // Shows `page` ("print.html", "index.html#first-steps") and brings the window to the front.
    // While a modal window is up (the navigator), the guide is made that window's own, since Qt
    // would otherwise keep the user's clicks and keys from it until the modal window closed.
    void showPage(const QString& page = QStringLiteral("index.html"));

    // The page shown, relative to the guide folder, with its anchor: "print.html#pdf".
    QString shownPage() const;
    QTextBrowser* browser() const { return m_browser; }
    // The contents list and what each of its lines leads to, the first being index.html.
    QListWidget* contents() const { return m_contents; }
    const QList<GuideEntry>& entries() const { return m_entries; }

private:
    void follow(const QUrl& link);
    void open(const QUrl& page);
    void markShown();
    void takeOwner(QWidget* owner);

    QString m_folder;
    QPointer<QWidget> m_owner;
    QUrl m_shown;
    QList<GuideEntry> m_entries;
    QListWidget* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
    bool m_placed = false;
};

} // namespace widgets
