#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace platform {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
enum class Icon { None, Information, Warning, Question, Error };

struct FileRequest
{
    QString folder;   // initial folder
    QString fileName; // proposed name, may be empty
    QString filter;   // "Vantory Tavelin (*.tvd)|*.tvd": description|patterns pairs
};

// Every question, notice and common dialog goes through this seam, so that windows can be
// tested with a scripted implementation. Message boxes are captioned with the program name.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const QString& text, Buttons buttons, Icon icon = Icon::None) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // An existing folder, the dialog opening on `start`.
    virtual std::optional<QString> chooseFolder(const QString& start) = 0;

    // Shorthand for a notice with an OK button.
    void notice(const QString& text, Icon icon = Icon::None) { message(text, Buttons::Ok, icon); }
};

// The filter of the .tvd file dialogs.
inline const QString TvdFilter = QStringLiteral("Vantory Tavelin (*.tvd)|*.tvd");

} // namespace platform
