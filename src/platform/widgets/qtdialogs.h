#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// Turns "desc|pattern|desc|pattern" into Qt's "desc (pattern);;..." form; patterns separated by
// ";" become blank-separated.
QString toQtFilter(const QString& filter);

// The desktop implementation of the dialogs over Qt's message boxes and file dialogs.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer message(const QString& text, Buttons buttons, Icon icon) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QString> chooseFolder(const QString& start) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace platform
