#pragma once

#include <QList>

class QAction;
class QMenu;
class TFormData;
class TFormPaper;

namespace designer {

// The designer's menu bar. It lives apart from the window so that the window's file holds its
// commands, not the wiring of every menu entry; the actions callers trigger stay reachable.
struct DesignerMenus
{
    // The frame adds its own commands: new, open, save and end to the file menu, and the
    // window and help menus.
    QMenu* file = nullptr;
    QMenu* edit = nullptr;

    QAction* N12 = nullptr;       // "用紙設定"
    QAction* PrintItem = nullptr; // "印刷"
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;

    // In menu-bar order, for the frame while the designer is active.
    QList<QMenu*> list() const { return {file, edit}; }
};

// Builds the menus, owned by form; their entries call form's commands, and data's history.
DesignerMenus buildDesignerMenus(TFormPaper& form, TFormData& data);

} // namespace designer
