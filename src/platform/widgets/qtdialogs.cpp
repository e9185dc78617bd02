/*
 * Shows the program's messages and its file, folder and colour choices in Qt dialogs, and turns
 * what the user did into the program's own answers. Each dialog runs inside a ModalScope, so the
 * guarded window is disabled before the dialog is built and enabled again on every way out. A
 * cancelled choice comes back as an empty optional, and a closed message box as an answer that
 * fits its buttons. If the parent widget has been destroyed, the dialogs open without one.
 */
#include "platform/widgets/qtdialogs.h"

#include "platform/widgets/modalguard.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace platform {

QString toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, so a last description without a pattern is dropped and an empty
    // filter gives an empty result. For example "Images (*.gif;*.png)|*.gif;*.png" becomes "Images
    // (*.gif *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the last brackets of the description and splits them at
        // blanks only, so a description that shows "(*.gif;*.png)" would list nothing: its
        // brackets are rewritten from the pattern half of the pair.
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Only brackets that close the description are cut; "Pictures (old) and more" keeps its
        // own.
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description.truncate(open);
        description = description.trimmed();
        // Both values go in with one arg call, so a "%2" inside a description is not taken for the
        // place of the patterns.
        entries.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return entries.join(QStringLiteral(";;"));
}

Answer QtDialogs::message(const QString& text, Buttons buttons, Icon icon)
{
    // Declared before the box, so it is destroyed after it: the guarded window gets its focus back
    // only once the box is gone.
    ModalScope scope;
    QMessageBox box(m_parent);
    box.setWindowTitle(QStringLiteral("Vantory Tavelin"));
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        break;
    }
    // Closing the box with Escape or the close button.
    if (buttons == Buttons::YesNo)
        return Answer::No;
    // A click on Cancel also ends here, as the switch above has no case for it.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> QtDialogs::saveFile(const FileRequest& request)
{
    ModalScope scope;
    QFileDialog dialog(m_parent, QString(), request.folder, toQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own overwrite question, after adding the extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // An accepted dialog without a file counts as cancelled, which keeps first() below from
    // running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::openFile(const FileRequest& request)
{
    ModalScope scope;
    QFileDialog dialog(m_parent, QString(), request.folder, toQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode accepts one file that exists, so the first entry is the whole choice.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::chooseFolder(const QString& start)
{
    ModalScope scope;
    QFileDialog dialog(m_parent, QString(), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    ModalScope scope;
    const QColor c = QColorDialog::getColor(initial, m_parent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace platform
