/*
 * Plays back a queue of expected dialogs. The expect methods append steps; each dialog override
 * passes its question to take(), which compares it with the front step and removes that step on a
 * match. Mismatches gather in a problem list, which verify() joins with the steps still queued, so
 * it belongs after the last dialog.
 */
#include "platform/scripteddialogs.h"

namespace platform {

void ScriptedDialogs::expectMessage(const QString& text, Answer answer)
{
    m_steps.push_back({Kind::Message, text, answer, std::nullopt, std::nullopt});
}

void ScriptedDialogs::expectSaveFile(std::optional<QString> path)
{
    m_steps.push_back({Kind::SaveFile, {}, Answer::Ok, std::move(path), std::nullopt});
}

void ScriptedDialogs::expectOpenFile(std::optional<QString> path)
{
    m_steps.push_back({Kind::OpenFile, {}, Answer::Ok, std::move(path), std::nullopt});
}

void ScriptedDialogs::expectColor(std::optional<QColor> color)
{
    m_steps.push_back({Kind::Color, {}, Answer::Ok, std::nullopt, color});
}

void ScriptedDialogs::expectFolder(std::optional<QString> path)
{
    m_steps.push_back({Kind::Folder, {}, Answer::Ok, std::move(path), std::nullopt});
}

QString ScriptedDialogs::describe(Kind kind)
{
    switch (kind) {
    case Kind::Message:
        return QStringLiteral("message");
    case Kind::SaveFile:
        return QStringLiteral("save dialog");
    case Kind::OpenFile:
        return QStringLiteral("open dialog");
    case Kind::Color:
        return QStringLiteral("colour dialog");
    case Kind::Folder:
        return QStringLiteral("folder dialog");
    }
    return {};
}

// Fills *step only when it returns true; after false the caller picks its own fallback answer.
bool ScriptedDialogs::take(Kind kind, const QString& what, Step* step)
{
    if (m_steps.empty()) {
        m_problems << QStringLiteral("unexpected %1: %2").arg(describe(kind), what);
        return false;
    }
    const Step next = m_steps.front();
    // Only messages must match by text. For the other kinds the kind alone decides, and what
    // serves just the problem text.
    if (next.kind != kind || (kind == Kind::Message && next.text != what)) {
        // The step stays queued: with A expected, asking B and then A reports B once and still
        // answers A. If A never comes, verify() lists it as well.
        m_problems << QStringLiteral("expected %1 \"%2\", got %3 \"%4\"")
                          .arg(describe(next.kind), next.text, describe(kind), what);
        return false;
    }
    m_steps.pop_front();
    *step = next;
    return true;
}

Answer ScriptedDialogs::message(const QString& text, Buttons buttons, Icon)
{
    messages << text;
    messageButtons.push_back(buttons);
    Step step;
    // A message with only an OK button falls back to Ok, not Cancel.
    if (!take(Kind::Message, text, &step))
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return step.answer;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileRequest& request)
{
    fileRequests.push_back(request);
    Step step;
    // No path can mean a scripted cancel or a mismatch; only the problem list tells them apart.
    if (!take(Kind::SaveFile, request.fileName, &step))
        return std::nullopt;
    return step.path;
}

std::optional<QString> ScriptedDialogs::openFile(const FileRequest& request)
{
    fileRequests.push_back(request);
    Step step;
    if (!take(Kind::OpenFile, request.fileName, &step))
        return std::nullopt;
    return step.path;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    Step step;
    if (!take(Kind::Color, initial.name(), &step))
        return std::nullopt;
    return step.color;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& start)
{
    // Folder dialogs share this list with open and save dialogs, so its indexes count all three.
    fileRequests.push_back({start, {}, {}});
    Step step;
    if (!take(Kind::Folder, {}, &step))
        return std::nullopt;
    return step.path;
}

QString ScriptedDialogs::verify() const
{
    QStringList all = m_problems;
    for (const Step& s : m_steps)
        all << QStringLiteral("not asked: %1 \"%2\"").arg(describe(s.kind), s.text);
    return all.join(QLatin1Char('\n'));
}

} // namespace platform
