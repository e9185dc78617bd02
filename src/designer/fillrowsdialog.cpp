/*
 * Asks which roster rows to output and, depending on the run, how they fill a sheet or how their
 * files are named. The constructor leaves both optional parts hidden; the caller opens one with
 * offerSheets or offerNames, calls Run, and then reads the answers from the still living dialog.
 * The entries of ComboLayout and m_layouts run in parallel, entry 0 standing for one document per
 * sheet, so they must be changed together. Changes to the rows, layout, order, start or copies
 * reach followSheetChoice, which adapts the controls and redraws the preview. Layouts and stored
 * offsets count tenths of a millimetre, the document size and the offset boxes millimetres.
 */
#include "designer/fillrowsdialog.h"

#include "platform/widgets/modalguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace designer {

// Gives one number per cell of the first sheet: -1 for a cell skipped before the start, 0 for one
// left empty, otherwise the row counted from 1 within the run. With start 3, cells 0 and 1 are -1
// and cell 2 takes document 0.
std::vector<int> SheetPreview::firstSheet(const sheet::Layout& layout, const sheet::Imposition& run,
                                          int rows)
{
    std::vector<int> cells(size_t(std::max(layout.cellsPerSheet(), 0)), 0);
    // The start counts from 1 and is forced into the sheet: on 10 cells a start of 12 counts as
    // 10, so 9 cells are skipped. The inner max keeps the upper bound at 1 or more, as clamp
    // needs.
    const int skipped = std::clamp(run.start, 1, std::max(layout.cellsPerSheet(), 1)) - 1;
    const int documents = sheet::documentCount(run, rows);
    for (int cell = 0; cell < int(cells.size()); ++cell) {
        const int n = cell - skipped;
        if (n < 0)
            cells[size_t(cell)] = -1;
        else if (n < documents)
            cells[size_t(cell)] = sheet::rowOfDocument(run, n) + 1;
    }
    return cells;
}

// Stores the run for paintEvent, which draws later. update() only asks for a repaint, so several
// changes in a row can end in a single drawing.
void SheetPreview::showRun(const sheet::Layout& layout, const sheet::Imposition& run, int rows)
{
    m_layout = layout;
    m_run = run;
    m_rows = rows;
    update();
}

void SheetPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // Nothing is drawn until a layout with a real paper size has been set; the scale below divides
    // by both sides.
    if (m_layout.paperWidth <= 0 || m_layout.paperHeight <= 0)
        return;
    // Pixels per tenth of a millimetre, the smaller of both directions so that the whole sheet
    // fits, with 2 pixels free on each side. For 2100 by 2970 in a preview of 150 by 200 pixels,
    // the height decides: 196 / 2970 is about 0.066, and the paper becomes about 139 pixels wide.
    const double scale = std::min((width() - 4) / double(m_layout.paperWidth),
                                  (height() - 4) / double(m_layout.paperHeight));
    const auto at = [&](const QRect& tenths) {
        return QRectF(2 + tenths.x() * scale, 2 + tenths.y() * scale, tenths.width() * scale,
                      tenths.height() * scale);
    };
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(at(QRect(0, 0, m_layout.paperWidth, m_layout.paperHeight)), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(at(QRect(0, 0, m_layout.paperWidth, m_layout.paperHeight)));
    const std::vector<int> cells = firstSheet(m_layout, m_run, m_rows);
    QFont f = font();
    // A third of the cell's shorter side, but at least 7 pixels, so that the numbers on sheets
    // with many small cells do not shrink to nothing.
    f.setPixelSize(std::max(7, int(std::min(m_layout.cellWidth, m_layout.cellHeight) * scale / 3)));
    p.setFont(f);
    for (int cell = 0; cell < int(cells.size()); ++cell) {
        const QRectF r = at(sheet::cellRect(m_layout, cell, m_run.order));
        const qreal radius = m_layout.radius * scale;
        p.setPen(QColor(0x60, 0x80, 0xc0));
        p.setBrush(cells[size_t(cell)] > 0 ? QColor(0xe0, 0xe8, 0xf8) : QColor(Qt::white));
        p.drawRoundedRect(r, radius, radius);
        // Skipped cells are crossed out and used ones carry their row number. Empty cells after
        // the last document show just their outline.
        if (cells[size_t(cell)] < 0) {
            p.setPen(Qt::lightGray);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
        } else if (cells[size_t(cell)] > 0) {
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, QString::number(cells[size_t(cell)]));
        }
    }
}

FillRowsDialog::FillRowsDialog(const QString& title, int rows, int shownRow, QWidget* parent)
    : QDialog(parent), m_rows(rows), m_shownRow(shownRow)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    RadioAll = new QRadioButton(QStringLiteral("すべての行"), this);
    RadioShown = new QRadioButton(QStringLiteral("表示中の行"), this);
    RadioRange = new QRadioButton(QStringLiteral("範囲"), this);
    // At least 1, so that the boxes keep a valid range even for a roster without rows.
    const int last = std::max(1, rows);
    SpinFrom = new QSpinBox(this);
    SpinTo = new QSpinBox(this);
    for (QSpinBox* spin : {SpinFrom, SpinTo})
        spin->setRange(1, last);
    SpinFrom->setValue(1);
    SpinTo->setValue(last);
    grid->addWidget(RadioAll, 0, 0, 1, 4);
    grid->addWidget(RadioShown, 1, 0, 1, 4);
    grid->addWidget(RadioRange, 2, 0);
    grid->addWidget(SpinFrom, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), this), 2, 2);
    grid->addWidget(SpinTo, 2, 3);
    // The choices keep their width when the sheet settings below widen the dialog.
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    CheckSkipEmpty = new QCheckBox(QStringLiteral("空の行は出力しない"), this);
    CheckSkipEmpty->setChecked(true);
    layout->addWidget(CheckSkipEmpty, 0, Qt::AlignLeft);

    // Shown only for a run of sheets: how the rows fill a sheet of cards or labels.
    GroupSheets = new QGroupBox(QStringLiteral("面付け"), this);
    auto* sheets = new QHBoxLayout(GroupSheets);
    auto* form = new QFormLayout;
    ComboLayout = new QComboBox(GroupSheets);
    ButtonEditLayouts = new QPushButton(QStringLiteral("面付けの編集..."), GroupSheets);
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(ComboLayout, 1);
    layoutRow->addWidget(ButtonEditLayouts);
    form->addRow(QStringLiteral("用紙と面"), layoutRow);
    connect(ButtonEditLayouts, &QPushButton::clicked, this, &FillRowsDialog::editOwnLayouts);
    auto* order = new QHBoxLayout;
    // Radio buttons exclude each other among those with the same parent. This pair belongs to the
    // group box and the row choices to the dialog, so choosing an order leaves the choice of rows
    // alone.
    RadioAcross = new QRadioButton(QStringLiteral("横に並べる"), GroupSheets);
    RadioDown = new QRadioButton(QStringLiteral("縦に並べる"), GroupSheets);
    RadioAcross->setChecked(true);
    order->addWidget(RadioAcross);
    order->addWidget(RadioDown);
    form->addRow(QStringLiteral("順序"), order);
    SpinStart = new QSpinBox(GroupSheets);
    // Only 1 is possible until a layout is chosen; followSheetChoice then raises the maximum to
    // its number of cells.
    SpinStart->setRange(1, 1);
    form->addRow(QStringLiteral("開始位置"), SpinStart);
    SpinCopies = new QSpinBox(GroupSheets);
    SpinCopies->setRange(1, 99);
    SpinCopies->setSuffix(QStringLiteral(" 枚ずつ"));
    form->addRow(QStringLiteral("1 行あたり"), SpinCopies);
    CheckCutMarks = new QCheckBox(QStringLiteral("トンボ（切り取り線）を付ける"), GroupSheets);
    form->addRow(QString(), CheckCutMarks);
    auto* offset = new QHBoxLayout;
    SpinOffsetX = new QDoubleSpinBox(GroupSheets);
    SpinOffsetY = new QDoubleSpinBox(GroupSheets);
    for (QDoubleSpinBox* spin : {SpinOffsetX, SpinOffsetY}) {
        spin->setRange(-20, 20);
        spin->setDecimals(1);
        spin->setSingleStep(0.1);
        spin->setSuffix(QStringLiteral(" mm"));
    }
    offset->addWidget(new QLabel(QStringLiteral("横"), GroupSheets));
    offset->addWidget(SpinOffsetX);
    offset->addWidget(new QLabel(QStringLiteral("縦"), GroupSheets));
    offset->addWidget(SpinOffsetY);
    form->addRow(QStringLiteral("印刷位置の補正"), offset);
    LabelFit = new QLabel(GroupSheets);
    LabelFit->setWordWrap(true);
    LabelFit->setStyleSheet(QStringLiteral("color: #a04000"));
    form->addRow(LabelFit);
    sheets->addLayout(form);
    Preview = new SheetPreview(GroupSheets);
    Preview->setMinimumSize(150, 200);
    sheets->addWidget(Preview);
    layout->addWidget(GroupSheets);
    GroupSheets->hide();

    // Shown only for a file per row.
    m_namesRow = new QWidget(this);
    auto* names = new QFormLayout(m_namesRow);
    names->setContentsMargins(0, 0, 0, 0);
    MemoName = new QLineEdit(m_namesRow);
    MemoName->setToolTip(QStringLiteral("{列名} がその行の値になります"));
    names->addRow(QStringLiteral("ファイル名"), MemoName);
    layout->addWidget(m_namesRow);
    m_namesRow->hide();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The shown row can be chosen only if it is one of the rows offered, 1 to rows.
    RadioShown->setEnabled(shownRow >= 1 && shownRow <= rows);
    RadioAll->setChecked(true);
    connect(RadioRange, &QRadioButton::toggled, this, &FillRowsDialog::followRangeChoice);
    // Called once by hand, because the signal reports later changes and not the state the buttons
    // start in.
    followRangeChoice();
    // These connections come after the starting values are set, so building the dialog does not
    // trigger them. A switch between two radio buttons calls the slot for both, which does no harm
    // as it reads the current state afresh.
    for (QRadioButton* r : {RadioAll, RadioShown, RadioRange, RadioAcross, RadioDown})
        connect(r, &QRadioButton::toggled, this, &FillRowsDialog::followSheetChoice);
    for (QSpinBox* spin : {SpinFrom, SpinTo, SpinStart, SpinCopies})
        connect(spin, &QSpinBox::valueChanged, this, &FillRowsDialog::followSheetChoice);
    connect(ComboLayout, &QComboBox::currentIndexChanged, this, &FillRowsDialog::followSheetChoice);
}

void FillRowsDialog::followRangeChoice()
{
    SpinFrom->setEnabled(RadioRange->isChecked());
    SpinTo->setEnabled(RadioRange->isChecked());
}

// To be called before Run. It fills the list, picks the entry to start with, and then copies the
// stored run into the controls.
void FillRowsDialog::offerSheets(
    const sheet::SheetSetup& setup, QSizeF documentMm, std::vector<sheet::Layout> own,
    std::function<std::optional<std::vector<sheet::Layout>>(const std::vector<sheet::Layout>&)>
        editOwn)
{
    m_documentMm = documentMm;
    m_editOwn = std::move(editOwn);
    ButtonEditLayouts->setVisible(bool(m_editOwn));
    // Rounded to whole tenths of a millimetre, so that the size can be compared exactly with the
    // integer cell sizes: 91 by 55 mm becomes 910 by 550.
    const int w = int(std::lround(documentMm.width() * 10));
    const int h = int(std::lround(documentMm.height() * 10));
    fillLayouts(own, -1);
    int chosen = 0;
    if (setup.imposed) {
        // The document's own layout, even one no longer in the lists.
        auto same = std::find(m_layouts.begin() + 1, m_layouts.end(), setup.layout);
        // The search skips entry 0, which does not stand for an imposed layout. A missing layout
        // is appended to the vector and the combo box alike, and the iterator is taken anew
        // because push_back may move the elements.
        if (same == m_layouts.end()) {
            m_layouts.push_back(setup.layout);
            ComboLayout->addItem(setup.layout.name);
            same = m_layouts.end() - 1;
        }
        chosen = int(same - m_layouts.begin());
    } else if (w < 2100 && h < 2970) {
        // A document smaller than its paper usually is a card: the first stock of its size.
        for (size_t i = 1; i < m_layouts.size(); ++i)
            if (m_layouts[i].cellWidth == w && m_layouts[i].cellHeight == h) {
                chosen = int(i);
                break;
            }
    }
    ComboLayout->setCurrentIndex(chosen);
    (setup.run.order == sheet::Order::DownThenAcross ? RadioDown : RadioAcross)->setChecked(true);
    SpinCopies->setValue(std::clamp(setup.run.copies, 1, 99));
    CheckCutMarks->setChecked(setup.run.cutMarks);
    // Stored in tenths of a millimetre: 15 is shown as 1.5 mm.
    SpinOffsetX->setValue(setup.run.offsetX / 10.0);
    SpinOffsetY->setValue(setup.run.offsetY / 10.0);
    // Needed even after setCurrentIndex, which sends no signal if the index stays the same. It
    // also sets the maximum of the start position, so the start is filled in after it; under the
    // initial range of 1 to 1, a stored 5 would be cut to 1.
    followSheetChoice();
    SpinStart->setValue(setup.run.start);
    GroupSheets->show();
}

// Rebuilds the list as one per sheet, then the built-in layouts, then the user's own. A negative
// choice selects entry 0. Callers must run followSheetChoice afterwards, since the signals are
// blocked here.
void FillRowsDialog::fillLayouts(const std::vector<sheet::Layout>& own, int chosen)
{
    const int w = int(std::lround(m_documentMm.width() * 10));
    const int h = int(std::lround(m_documentMm.height() * 10));
    // The user's own layouts are also kept apart, so that the editor gets those and not the
    // built-in ones.
    m_own = own;
    m_layouts = {sheet::onePerSheet(w, h)};
    m_layouts.front().name = QStringLiteral("1面（書類の用紙に 1 枚ずつ）");
    for (const sheet::Layout& l : sheet::builtInLayouts())
        m_layouts.push_back(l);
    for (const sheet::Layout& l : own)
        m_layouts.push_back(l);
    // Without the blocker, clearing and refilling the combo box would run followSheetChoice on a
    // half-filled list.
    const QSignalBlocker block(ComboLayout);
    ComboLayout->clear();
    for (const sheet::Layout& l : m_layouts)
        ComboLayout->addItem(l.name);
    ComboLayout->setCurrentIndex(std::max(chosen, 0));
}

void FillRowsDialog::editOwnLayouts()
{
    if (!m_editOwn)
        return;
    const std::optional<std::vector<sheet::Layout>> own = m_editOwn(m_own);
    // No result means the editing was cancelled or could not be saved; the lists and the choice
    // stay as they are.
    if (!own)
        return;
    // The choice stays on the layout of that name if it is still there.
    const QString name = ComboLayout->currentText();
    // Clears the combo box, which is why the name was read before it.
    fillLayouts(*own, 0);
    const int again = ComboLayout->findText(name);
    ComboLayout->setCurrentIndex(again >= 0 ? again : 0);
    followSheetChoice();
}

void FillRowsDialog::offerNames(const QString& pattern)
{
    MemoName->setText(pattern);
    m_namesRow->show();
}

// The number of rows for the preview; the rows themselves are selected from choice(). A range of 3
// to 7 gives 5, and a reversed one of 7 to 3 gives 0 instead of a negative count.
int FillRowsDialog::chosenRows() const
{
    if (RadioShown->isChecked())
        return 1;
    if (RadioRange->isChecked())
        return std::max(0, SpinTo->value() - SpinFrom->value() + 1);
    return m_rows;
}

void FillRowsDialog::followSheetChoice()
{
    const int index = ComboLayout->currentIndex();
    // The list is empty until offerSheets fills it, so in a run with a file per row changes to the
    // row choices end here.
    if (index < 0 || index >= int(m_layouts.size()))
        return;
    const sheet::Layout& l = m_layouts[size_t(index)];
    const bool imposed = index > 0;
    // With one document per sheet these settings have no effect, so they are greyed out, but they
    // keep their values for a return to an imposed layout.
    for (QWidget* w : std::initializer_list<QWidget*>{RadioAcross, RadioDown, SpinStart, SpinCopies,
                                                      CheckCutMarks, SpinOffsetX, SpinOffsetY})
        w->setEnabled(imposed);
    // Lowering the maximum also lowers the value: a start of 8 becomes 4 on a layout of 4 cells.
    // It must therefore come before the start is read for the preview.
    SpinStart->setMaximum(l.cellsPerSheet());
    // For entry 0 sheetSetup() returns defaults without reading the controls, so order, start and
    // copies are set again from what they show.
    sheet::Imposition run = sheetSetup().run;
    run.order =
        RadioDown->isChecked() ? sheet::Order::DownThenAcross : sheet::Order::AcrossThenDown;
    run.start = SpinStart->value();
    run.copies = SpinCopies->value();
    Preview->showRun(l, run, chosenRows());
    // The margin of 0.5 is a twentieth of a millimetre and absorbs rounding: against a cell 910
    // wide, 91.04 mm still fits and 91.1 mm brings up the warning. One side being too large is
    // enough.
    const bool larger = imposed && (m_documentMm.width() * 10 > l.cellWidth + 0.5 ||
                                    m_documentMm.height() * 10 > l.cellHeight + 0.5);
    LabelFit->setText(larger ? QStringLiteral("書類（%1×%2mm）が 1 面より大きいため、"
                                              "はみ出した部分は印刷されません。")
                                   .arg(m_documentMm.width())
                                   .arg(m_documentMm.height())
                             : QString());
    LabelFit->setVisible(larger);
}

// Reads the controls afresh on each call. It also serves runs that never had a layout list, where
// the index is -1 and the defaults come back.
sheet::SheetSetup FillRowsDialog::sheetSetup() const
{
    sheet::SheetSetup s;
    const int index = ComboLayout->currentIndex();
    // One document per sheet has nothing more to keep.
    if (index <= 0 || index >= int(m_layouts.size()))
        return s;
    s.imposed = true;
    s.layout = m_layouts[size_t(index)];
    s.run.order =
        RadioDown->isChecked() ? sheet::Order::DownThenAcross : sheet::Order::AcrossThenDown;
    s.run.start = SpinStart->value();
    s.run.copies = SpinCopies->value();
    s.run.cutMarks = CheckCutMarks->isChecked();
    // Rounded rather than cut off, because decimal fractions are not exact as doubles; -1.5 mm is
    // stored as -15.
    s.run.offsetX = int(std::lround(SpinOffsetX->value() * 10));
    s.run.offsetY = int(std::lround(SpinOffsetY->value() * 10));
    return s;
}

QString FillRowsDialog::namePattern() const
{
    return MemoName->text();
}

bool FillRowsDialog::Run()
{
    // Held in a variable so that it lasts until exec() has returned.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

// Shown row and range are filled in whichever button is set; which tells the reader of the result
// what counts. The range is passed as entered, even if reversed.
render::RowChoice FillRowsDialog::choice() const
{
    render::RowChoice c;
    c.which = RadioRange->isChecked()   ? render::RowChoice::Which::Range
              : RadioShown->isChecked() ? render::RowChoice::Which::Shown
                                        : render::RowChoice::Which::All;
    c.shownRow = m_shownRow;
    c.from = SpinFrom->value();
    c.to = SpinTo->value();
    c.skipEmpty = CheckSkipEmpty->isChecked();
    return c;
}

} // namespace designer
