#pragma once

#include "platform/wheel.h"
#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform {
class VclScrollBar;
}

// The font picker: a drop-down window listing the installed fonts, each name drawn in its own
// face. The roster and the document designer open it from the button beside their font-name
// field; the choice goes back through the callback given to StartForm. It closes when it loses
// the focus, and FontNameB then lets the opening button act as a toggle.
class TFormFontName : public QWidget
{
    Q_OBJECT
public:
    explicit TFormFontName(QWidget* parent = nullptr);

    static constexpr int RowHeight = 20;
    static constexpr int NameHeight = 14;
    static constexpr int LargeStep = 60;

    void SyokiForm();
    void MakeFontNameList();
    // Prepares the list with `FontNameGet` highlighted; `HRet` tells who asked (1 the roster,
    // 2 the document designer) and `SetFontName` is called with the chosen name.
    void StartForm(const QString& FontNameGet, int HRet,
                   std::function<void(const QString&)> SetFontName);
    void SrcImage1();
    void SB1Change();
    void MoveForm();
    void FormDeactivate();

    // Pointer on the list, in list coordinates (row i covers i * 20 .. i * 20 + 19).
    void Image1MouseDown(int y);
    void Image1MouseMove(int y);
    void Image1MouseUp(int y);
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // Opens the picker from a font button: a press on the button closes it again when the picker
    // has just lost the focus to that press. `fieldLeftBelowButton` is where the picker goes.
    void TogglePressed(const QPoint& fieldLeftBelowButton, const QString& FontNameGet, int HRet,
                       std::function<void(const QString&)> SetFontName);
    // The pointer entered the font button.
    void ButtonEntered() { FontNameB = false; }

    QStringList FontNameList;
    int MY = 0;
    int Ret = 0;
    QString FontNameS;
    bool FontNameB = false;

    QWidget* Panel1 = nullptr;
    platform::VclScrollBar* SB1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class FontListView;
    void paintList(QPainter& p);
    int listY(int panelY) const;

    std::function<void(const QString&)> m_callback;
    int m_offset = 0;
    platform::WheelNotches m_wheel;
};
