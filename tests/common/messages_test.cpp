#include "common/messages.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString readSource(const QString& relative)
{
    QFile file(QStringLiteral(TAVELIN_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What a reader sees of a piece of the page: tags gone, entities read, blanks as one space.
QString readerText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString text;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = numeric.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += html.mid(from, m.capturedStart() - from);
        const char32_t code = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        text += QString::fromUcs4(&code, 1);
        from = m.capturedEnd();
    }
    text += html.mid(from);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// The messages as the page shows them: the first cell of each row of its tables. Only these
// count, so that a message is not taken as explained because its words turn up in another's
// explanation.
QString messageCells(const QString& html)
{
    static const QRegularExpression firstCell(QStringLiteral("<tr>\\s*<td>(.*?)</td>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    QStringList cells;
    for (QRegularExpressionMatchIterator it = firstCell.globalMatch(html); it.hasNext();)
        cells << readerText(it.next().captured(1));
    return cells.join(QStringLiteral(" | "));
}

// The parts of a message the program writes as they stand: what lies between its placeholders
// and line breaks.
QStringList literalPieces(const QString& message)
{
    QStringList pieces;
    for (const QString& piece :
         message.split(QRegularExpression(QStringLiteral("%[1-9]|\\r\\n|\\r|\\n")))) {
        if (piece.trimmed().size() >= 2)
            pieces << piece.simplified();
    }
    return pieces;
}

TEST(Messages, EveryMessageIsExplainedOnTheGuidePage)
{
    const QString html = readSource(QStringLiteral("data/guide/messages.html"));
    ASSERT_FALSE(html.isEmpty()) << "data/guide/messages.html is missing";
    const QString page = messageCells(html);
    for (const messages::Entry& entry : messages::all())
        for (const QString& piece : literalPieces(entry.text))
            EXPECT_TRUE(page.contains(piece)) << "not on messages.html: \"" << piece.toStdString()
                                              << "\" of \"" << entry.text.toStdString() << '"';
}

TEST(Messages, TheTableListsEveryMessageOnce)
{
    // A constant added to the header but left out of all() would never reach the page's check.
    const QString header = readSource(QStringLiteral("src/common/messages.h"));
    const qsizetype declared = header.count(QRegularExpression(
        QStringLiteral("^inline const QString \\w+ ="), QRegularExpression::MultilineOption));
    EXPECT_EQ(qsizetype(messages::all().size()), declared);
    QSet<QString> seen;
    for (const messages::Entry& entry : messages::all()) {
        EXPECT_FALSE(seen.contains(entry.text))
            << "twice in the table: " << entry.text.toStdString();
        seen.insert(entry.text);
    }
}

// A message box given its text in place, where the table does not see it: a literal with
// anything beyond ASCII (every user-visible text is Japanese) passed straight to message() or
// notice().
const QRegularExpression& textInPlace()
{
    static const QRegularExpression re(
        QStringLiteral("\\b(message|notice)\\(\\s*(QStringLiteral\\(|QString::fromUtf8\\(|u)?\"[^"
                       "\"\\n]*[^\\x00-\\x7F]"));
    return re;
}

TEST(Messages, TheScanFindsATextGivenInPlace)
{
    EXPECT_TRUE(
        textInPlace()
            .match(QStringLiteral("m_dialogs.message(\n    QStringLiteral(\"保存しますか\"),"))
            .hasMatch());
    EXPECT_TRUE(textInPlace().match(QStringLiteral("d.notice(u\"印刷できません\"_s);")).hasMatch());
    EXPECT_FALSE(textInPlace()
                     .match(QStringLiteral("m_dialogs.message(messages::PrintFailed, "
                                           "platform::Buttons::Ok);"))
                     .hasMatch());
}

TEST(Messages, NoMessageBoxIsGivenItsTextInPlace)
{
    int scanned = 0;
    QDirIterator it(QStringLiteral(TAVELIN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = QString::fromUtf8(file.readAll());
        ++scanned;
        const QRegularExpressionMatch m = textInPlace().match(code);
        EXPECT_FALSE(m.hasMatch()) << path.toStdString() << ": " << m.captured(0).toStdString()
                                   << " (put the text in src/common/messages.h)";
    }
    // The source folder was found: the scan looked at the program's files, not at nothing.
    EXPECT_GT(scanned, 50);
}

} // namespace
