#pragma once

#include "model/sheetlayout.h"

#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace designer {

class SheetPreview;

// Why a list of the user's own layouts cannot be kept, and which of them it is about.
struct LayoutListProblem
{
    size_t index = 0;
    QString reason;

    bool operator==(const LayoutListProblem&) const = default;
};

// The first layout of `own` that cannot be kept: one without a name, one named like a built-in
// or like another of its own (the fill-rows dialog and the document find a layout by its name),
// or one sheet::problemOf refuses. Names are compared as the data folder keeps them.
std::optional<LayoutListProblem> problemOfList(const std::vector<sheet::Layout>& own);

// "面付けの編集": the user's own layouts of card and label stock, added from a built-in or
// another of theirs, edited field by field in millimetres and removed. Writing the list is left
// to the caller, and only after OK.
class LayoutEditor : public QDialog
{
    Q_OBJECT
public:
    explicit LayoutEditor(std::vector<sheet::Layout> own, QWidget* parent = nullptr);

    // Shows the dialog modally; true only when it was closed with OK and every layout can be
    // kept.
    bool Run();
    // The layouts as edited, their names as the data folder keeps them.
    std::vector<sheet::Layout> layouts() const;

    QListWidget* ListLayouts = nullptr;
    QComboBox* ComboBase = nullptr; // 元にする面付け: the selected one or a built-in
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonRemove = nullptr;

    QLineEdit* MemoName = nullptr;
    QComboBox* ComboPaper = nullptr;
    QDoubleSpinBox* SpinPaperWidth = nullptr;
    QDoubleSpinBox* SpinPaperHeight = nullptr;
    QSpinBox* SpinColumns = nullptr;
    QSpinBox* SpinRows = nullptr;
    QDoubleSpinBox* SpinLeft = nullptr;
    QDoubleSpinBox* SpinTop = nullptr;
    QDoubleSpinBox* SpinPitchX = nullptr;
    QDoubleSpinBox* SpinPitchY = nullptr;
    QDoubleSpinBox* SpinCellWidth = nullptr;
    QDoubleSpinBox* SpinCellHeight = nullptr;
    QDoubleSpinBox* SpinRadius = nullptr;
    QLabel* LabelProblem = nullptr;
    SheetPreview* Preview = nullptr;

private:
    void showLayout(int row);
    void addLayout();
    void removeLayout();
    void showNamedPaper(int index);
    void followPaperSize();
    void followEdit();
    void tryAccept();
    sheet::Layout* current();

    std::vector<sheet::Layout> m_layouts;
    // Each length's field and the member it edits, in tenths of a millimetre.
    std::vector<std::pair<QDoubleSpinBox*, int sheet::Layout::*>> m_lengths;
    bool m_showing = false; // the fields are being filled, not edited
};

} // namespace designer
