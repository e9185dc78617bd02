#pragma once

#include "model/sheetlayout.h"
#include "render/sheetbatch.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace designer {

// A sheet of the chosen layout in small, each cell showing which of the run's rows lands there
// on the first sheet; the cells a used sheet has lost already are crossed out.
class SheetPreview : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void showRun(const sheet::Layout& layout, const sheet::Imposition& run, int rows);
    QSize sizeHint() const override { return {150, 200}; }
    // What each cell of the first sheet shows: the row counted from 1, 0 for a cell left empty,
    // -1 for a cell before the start cell.
    static std::vector<int> firstSheet(const sheet::Layout& layout, const sheet::Imposition& run,
                                       int rows);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    sheet::Layout m_layout;
    sheet::Imposition m_run;
    int m_rows = 0;
};

// Which roster rows to fill the document with: all, the one shown, or a range. Rows are
// counted from 1 as the roster numbers them.
class FillRowsDialog : public QDialog
{
    Q_OBJECT
public:
    // rows: the roster's data rows; shownRow: the row the designer shows.
    FillRowsDialog(const QString& title, int rows, int shownRow, QWidget* parent = nullptr);

    // Offers the layouts the rows can fill: one document per sheet of its own paper, the
    // built-in layouts and the user's own, starting from what the document keeps. editOwn runs
    // the editor of the user's own layouts and gives the list as kept afterwards, or nothing
    // when it was cancelled or could not be kept; without it the editor is not offered.
    void offerSheets(
        const sheet::SheetSetup& setup, QSizeF documentMm, std::vector<sheet::Layout> own,
        std::function<std::optional<std::vector<sheet::Layout>>(const std::vector<sheet::Layout>&)>
            editOwn = {});
    // Offers the name each row's file gets, from a pattern of column names.
    void offerNames(const QString& pattern);

    // Shows the dialog modally; true only when it was closed with OK.
    bool Run();
    render::RowChoice choice() const;
    sheet::SheetSetup sheetSetup() const;
    QString namePattern() const;

    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioShown = nullptr;
    QRadioButton* RadioRange = nullptr;
    QSpinBox* SpinFrom = nullptr;
    QSpinBox* SpinTo = nullptr;
    QCheckBox* CheckSkipEmpty = nullptr;

    QGroupBox* GroupSheets = nullptr; // 面付け
    QComboBox* ComboLayout = nullptr;
    QPushButton* ButtonEditLayouts = nullptr; // 面付けの編集...
    QRadioButton* RadioAcross = nullptr;
    QRadioButton* RadioDown = nullptr;
    QSpinBox* SpinStart = nullptr;
    QSpinBox* SpinCopies = nullptr;
    QCheckBox* CheckCutMarks = nullptr;
    QDoubleSpinBox* SpinOffsetX = nullptr;
    QDoubleSpinBox* SpinOffsetY = nullptr;
    QLabel* LabelFit = nullptr; // says when the document is larger than a cell
    SheetPreview* Preview = nullptr;
    QLineEdit* MemoName = nullptr;

private:
    void followRangeChoice();
    void followSheetChoice();
    void fillLayouts(const std::vector<sheet::Layout>& own, int chosen);
    void editOwnLayouts();
    int chosenRows() const;

    int m_rows = 0;
    int m_shownRow = 0;
    QSizeF m_documentMm;
    std::vector<sheet::Layout> m_layouts; // the combo's entries; the first is one per sheet
    std::vector<sheet::Layout> m_own;
    std::function<std::optional<std::vector<sheet::Layout>>(const std::vector<sheet::Layout>&)>
        m_editOwn;
    QWidget* m_namesRow = nullptr;
};

} // namespace designer
