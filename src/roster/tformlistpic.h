#pragma once

#include "model/picture.h"

#include <QDialog>

namespace platform {
class Dialogs;
}
class TFormHelp;
class QToolBar;

// Shows the picture of one roster cell and lets the user replace or delete it. `ListPic` holds
// the picture shown and, on return, the picture chosen (none after "削除").
class TFormListPic : public QDialog
{
    Q_OBJECT
public:
    TFormListPic(platform::Dialogs& dialogs, TFormHelp* help, QWidget* parent = nullptr);

    void SyokiForm();
    // Shows `picture` modally; afterwards ListPic holds the result.
    void StartForm(PictureRef picture);
    void MoveForm();

    // "画像を開く": a new picture from a file; the window closes unless the dialog was cancelled.
    void OpenPictureClick();
    // "削除": no picture.
    void DeleteClick();

    PictureRef ListPic;
    QWidget* PanelListPic = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Dialogs& m_dialogs;
    TFormHelp* m_help;
    QToolBar* m_tools = nullptr;
};
