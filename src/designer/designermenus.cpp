#include "designer/designermenus.h"

#include "designer/fillrows.h"
#include "designer/tformpaper.h"
#include "model/tformdata.h"

#include <QAction>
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
    m.N12 = file->addAction(QStringLiteral("用紙設定"), &form, [&form] { form.N12Click(); });
    QAction* size = file->addAction(QStringLiteral("書類の大きさ..."), &form,
                                    [&form] { form.DocumentSizeClick(); });
    setHint(size, QStringLiteral("書類の大きさ|名刺、カード、はがきなど、書類の大きさを決める"));
    m.PrintItem = file->addAction(QStringLiteral("印刷"), &form, [&form] { form.PrinterOut(); });
    setHint(m.PrintItem, QStringLiteral("印刷|書類を印刷"));
    file->addAction(QStringLiteral("すべての行を印刷..."), &form, [&form, &data] {
        FillRows(data, form.printer(), &form).printRows(form.currentRow());
    });
    file->addAction(QStringLiteral("PDFに出力..."), &form, [&form, &data] {
        FillRows(data, form.printer(), &form).exportPdf(form.currentRow());
    });
    file->addAction(QStringLiteral("行ごとに別のPDF..."), &form, [&form, &data] {
        FillRows(data, form.printer(), &form).exportPdfPerRow(form.currentRow());
    });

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

    // Taken while the focus is in this window: in the roster, Ctrl+P is its print preview.
    m.PrintItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m.PrintItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form.addAction(m.PrintItem);

    m.file = file;
    m.edit = edit;
    return m;
}

} // namespace designer
