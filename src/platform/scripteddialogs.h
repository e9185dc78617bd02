#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace platform {

// Answers questions from a script, in order, for tests. A question that is not the next one
// in the script is recorded as a problem and answered with Cancel (or no file), so a test that
// checks verify() fails on any unexpected dialog.
class ScriptedDialogs : public Dialogs
{
public:
    void expectMessage(const QString& text, Answer answer);
    void expectSaveFile(std::optional<QString> path);
    void expectOpenFile(std::optional<QString> path);
    void expectColor(std::optional<QColor> color);
    void expectFolder(std::optional<QString> path);

    Answer message(const QString& text, Buttons buttons, Icon icon) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QString> chooseFolder(const QString& start) override;

    // Empty when every scripted step was asked, in order, and nothing else was.
    QString verify() const;

    QStringList messages;                  // every message text shown, in order
    std::vector<Buttons> messageButtons;   // the buttons of each message
    std::vector<FileRequest> fileRequests; // every file dialog opened, in order

private:
    enum class Kind { Message, SaveFile, OpenFile, Color, Folder };
    struct Step
    {
        Kind kind;
        QString text;
        Answer answer = Answer::Cancel;
        std::optional<QString> path;
        std::optional<QColor> color;
    };
    static QString describe(Kind kind);
    bool take(Kind kind, const QString& what, Step* step);

    std::deque<Step> m_steps;
    QStringList m_problems;
};

} // namespace platform
