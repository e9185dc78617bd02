#pragma once

#include "common/decimal.h"
#include "model/model.h"
#include "platform/wheel.h"
#include "printing/previewlayout.h"
#include "render/rosterpages.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <list>
#include <vector>

class QAction;
class QFrame;
class QStatusBar;
class TFormData;
namespace platform {
class Dialogs;
class Printer;
class VclScrollBar;
} // namespace platform

#include <QFrame>

class TFormPreView;

namespace printing {

// The viewport: paints the pages that fall inside it where the placement puts them.
class PreviewPages : public QFrame
{
    Q_OBJECT
public:
    PreviewPages(TFormPreView& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TFormPreView& m_form;
};

} // namespace printing

// The roster print preview "印刷プレビュー": the roster composed as a table on pages of the roster
// print paper, shown one below the other, printed on the application's printer. Only the pages
// the viewport shows are painted, from the pagination, so a roster of thousands of pages costs
// no more to show than one of three.
class TFormPreView : public QDialog
{
    Q_OBJECT
public:
    TFormPreView(Model& model, TFormData& data, platform::Dialogs& dialogs,
                 platform::Printer& printer, QWidget* parent = nullptr);
    ~TFormPreView() override;

    // Start-up: caption, client size and margins.
    void SyokiForm();
    // The roster window's command: builds the preview at its top-left and shows it modally.
    void StartPreView();
    // Everything StartPreView does but the modal showing (tests show the window themselves).
    void OpenPreView();

    // Puts the roster's print paper on the printer, derives the roster paper's sizes and the
    // printer fields from it, then rebuilds.
    void SrcPreViewStart();
    // Composes the pages again and lays the window out.
    void SrcPreView();
    void MoveForm();
    void SetPanelLeft();
    void SetPanelTop();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // Whole notches of a wheel turn, one small step each.
    void wheelSteps(QWheelEvent* event);

    void ToolButton1Click(); // "印刷": prints every page
    void ToolButton2Click(); // "キャンセル"
    void ToolButton3Click(); // "用紙設定"

    // After reading: the file's roster print paper applied to the printer, and the preview rebuilt.
    void SetPageSize();

    // The printer's resolution, whole sheet and printable-area offset, in device pixels.
    int LOGX = 0;
    int LOGY = 0;
    QPoint ppsize;
    QPoint poffset;
    // Margins in millimetres: left, right, top, bottom.
    Decimal yox0 = Decimal::fromInt(18);
    Decimal yox99 = Decimal::fromInt(18);
    Decimal yoy0 = Decimal::fromInt(10);
    Decimal yoy99 = Decimal::fromInt(18);

    // The composed pages: which rows each holds.
    std::vector<render::RosterPage> pages;
    int pageCount() const { return int(pages.size()); }
    // Where the pages stand in the viewport after the last layout.
    const printing::PreviewPlacement& placement() const { return m_placement; }
    // The picture of page i at screen size, painted on demand and kept for the few pages shown.
    const QImage& pageImage(int i);

    QFrame* PanelTop = nullptr;
    QAction* ToolButton1 = nullptr;
    QAction* ToolButton3 = nullptr;
    QAction* ToolButton2 = nullptr;
    printing::PreviewPages* PanelB = nullptr;
    platform::VclScrollBar* ScrollBarV = nullptr;
    platform::VclScrollBar* ScrollBarH = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    static constexpr int SmallStep = 10;
    static constexpr int LargeStep = 30;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    render::RosterPrintInput printInput() const;
    // Reads the printer's resolution, sheet and offset into the fields above.
    void readPrinter();
    // The roster's print paper (ListSetting) onto the shared printer.
    void applyRosterPaper();
    // After a confirmed dialog: a paper other than the roster's becomes the roster's print paper,
    // a step of its own in the file's history.
    void takePrinterPaper();
    void forgetPageImages();

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    platform::Printer& m_printer;
    render::RosterPrintInput m_input;
    render::RosterLayout m_layout;
    printing::PreviewPlacement m_placement;
    std::list<std::pair<int, QImage>> m_pageImages; // most recently used first
    platform::WheelNotches m_wheel;
};
