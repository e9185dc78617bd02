#include "designer/designermenus.h"

#include "designer/fillrows.h"
#include "designer/tformpaper.h"
#include "model/tformdata.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUndoStack>

namespace designer {

namespace {

// Menu hints come as "short|long": the long part goes to the status bar, the short one is the
// tool tip.
void setHint(QAction* action, const QString& hint)
{
    const QStringList parts = hint.split(QLatin1Char('|'));
    action->setToolTip(parts.value(0));
    action->setStatusTip(parts.size() > 1 ? parts.value(1) : parts.value(0));
}

} // namespace

DesignerMenus buildDesignerMenus(TFormPaper& form, TFormData& data)
{
    DesignerMenus m;
    auto* file = new QMenu(QStringLiteral("ファイル"), &form);
    setHint(file->menuAction(), QStringLiteral("ファイル関連のコマンド"));
    m.FileNewItem =
        file->addAction(QStringLiteral("新規作成"), &form, [&form] { form.FileNewItemClick(); });
    setHint(m.FileNewItem, QStringLiteral("新規|新規ファイルの作成"));
    m.FileOpenItem =
        file->addAction(QStringLiteral("開く"), &form, [&data] { data.FileLoadStart(); });
    setHint(m.FileOpenItem, QStringLiteral("開く|ファイルを開く"));
    m.FileSaveAsItem = file->addAction(QStringLiteral("名前を付けて保存"), &form,
                                       [&data] { data.FileSaveStart(); });
    setHint(m.FileSaveAsItem, QStringLiteral("名前を付けて保存|現在のファイルをほかの名前で保存"));
    file->addSeparator();
    m.N12 = file->addAction(QStringLiteral("用紙設定"), &form, [&form] { form.N12Click(); });
    m.PrintItem = file->addAction(QStringLiteral("印刷"), &form, [&form] { form.PrinterOut(); });
    setHint(m.PrintItem, QStringLiteral("印刷|書類を印刷"));
    file->addAction(QStringLiteral("すべての行を印刷..."), &form, [&form, &data] {
        FillRows(data.model(), data.dialogs(), form.printer(), &form).printRows(form.currentRow());
    });
    file->addAction(QStringLiteral("PDFに出力..."), &form, [&form, &data] {
        FillRows(data.model(), data.dialogs(), form.printer(), &form).exportPdf(form.currentRow());
    });
    file->addSeparator();
    m.FileExitItem = file->addAction(QStringLiteral("終了"), &form, [&form] {
        if (form.hooks.endProgram)
            form.hooks.endProgram();
    });
    setHint(m.FileExitItem, QStringLiteral("終了|アプリケーションの終了"));

    // The history is the file's, shared with the roster window: the items name the step, and
    // Qt greys them when there is none.
    auto* edit = new QMenu(QStringLiteral("編集"), &form);
    m.UndoItem = data.history().createUndoAction(&form, QStringLiteral("元に戻す"));
    m.UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.RedoItem = data.history().createRedoAction(&form, QStringLiteral("やり直し"));
    m.RedoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {m.UndoItem, m.RedoItem}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form.addAction(a);
        edit->addAction(a);
    }

    auto* window = new QMenu(QStringLiteral("ウィンドウ"), &form);
    setHint(window->menuAction(), QStringLiteral("Window 関連コマンド"));
    window->addAction(QStringLiteral("名簿を表示"), &form, [&form] {
        if (form.hooks.maximizeRoster)
            form.hooks.maximizeRoster();
    });
    window->addAction(QStringLiteral("書類を表示"), &form, [&form] {
        if (form.hooks.maximizeDesigner)
            form.hooks.maximizeDesigner();
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget()))
            sub->showMaximized();
    });
    window->addSeparator();
    QAction* side = window->addAction(QStringLiteral("左右に並べて表示"), &form, [&form] {
        if (form.hooks.tileSideBySide)
            form.hooks.tileSideBySide();
    });
    setHint(side, side->text());
    QAction* stacked = window->addAction(QStringLiteral("上下に並べて表示"), &form, [&form] {
        if (form.hooks.tileStacked)
            form.hooks.tileStacked();
    });
    setHint(stacked, stacked->text());

    auto* help = new QMenu(QStringLiteral("ヘルプ"), &form);
    setHint(help->menuAction(), QStringLiteral("ヘルプトピック"));
    QAction* about = help->addAction(QStringLiteral("バージョン情報"), &form, [&form] {
        if (form.hooks.showAbout)
            form.hooks.showAbout();
    });
    setHint(about, QStringLiteral("バージョン情報|プログラム情報，バージョン番号，著作権の表示"));

    // The usual keys, taken while the focus is in this window (the roster has its own).
    const std::pair<QAction*, QKeySequence> keys[] = {
        {m.FileNewItem, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {m.FileOpenItem, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {m.FileSaveAsItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {m.PrintItem, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {m.FileExitItem, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form.addAction(action);
    }

    m.file = file;
    m.edit = edit;
    m.window = window;
    m.help = help;
    return m;
}

} // namespace designer
