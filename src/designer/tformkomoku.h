#pragma once

#include "designer/tformmoji.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Model;

// The list-field dialog "データを配置します": the roster column a list field shows, its box size
// and its alignment. It is modeless; "決定" hands over to the designer's commit.
class TFormKomoku : public QDialog
{
    Q_OBJECT
public:
    explicit TFormKomoku(Model& model, QWidget* parent = nullptr);

    static constexpr int NewElement = -1;
    // Smallest automatic size, and the size a picture column asks for.
    static constexpr int MinSide = 10;
    static constexpr int PictureSide = 160;

    void SyokiForm();
    // target: the index of the list field to modify, or NewElement.
    void StartForm(int target);
    void SetComboBoxKensaku();
    void SetWH();
    void ComboBoxKensakuChange();
    void Button1Click();

    RNyuryoku Nyuryoku;

    // Filled by the designer: its browse bar's column, its font-name and font-size fields, and
    // the list-field commit.
    std::function<int()> currentColumn;
    std::function<QString()> fontName;
    std::function<QString()> fontSize;
    std::function<void()> HensyuKomoku;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxKensaku = nullptr;
    QCheckBox* CheckBoxAutoWH = nullptr;
    QLineEdit* MemoListPicW = nullptr;
    QLineEdit* MemoListPicH = nullptr;
    QComboBox* ComboBoxLCR = nullptr;
    QComboBox* ComboBoxTCB = nullptr;
    QPushButton* Button1 = nullptr;

private:
    Model& m_model;
};
