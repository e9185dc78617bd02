/*
 * Edits a working copy of the user's sheet layouts through a list, one set of fields and a
 * preview. Row n of the list stands for m_layouts[n], so adding and removing must change both.
 * Choosing a row fills the fields from its layout while m_showing holds back the number fields'
 * handlers; a user's edit runs through those handlers into the layout and on to the preview. OK
 * closes the dialog only when problemOfList finds nothing, and layouts() then gives the list with
 * cleaned names.
 */
#include "designer/layouteditor.h"

#include "designer/fillrowsdialog.h"
#include "platform/widgets/modalguard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace designer {

namespace {

struct Paper
{
    const char* name;
    int width; // portrait, tenths of a millimetre
    int height;
};

// The papers stock is sold on; any other is typed in.
constexpr Paper Papers[] = {
    {"A4 210×297mm", 2100, 2970},
    {"B5 182×257mm", 1820, 2570},
    {"A3 297×420mm", 2970, 4200},
    {"Letter 215.9×279.4mm", 2159, 2794},
};
// ComboPaper lists the papers in this order and then the entry for a typed size, so this count is
// also the index of that last entry.
constexpr int PaperCount = int(std::size(Papers));

// A name as it comes back from the data folder: one line of text, trimmed.
QString keptName(QString name)
{
    // Names are compared in this form, so two that differ only in outer blanks count as the same.
    // Inner runs are not collapsed: two tabs leave two spaces.
    name.replace(QLatin1Char('\t'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return name.trimmed();
}

// An exact, case-sensitive match; callers pass a name already in its kept form.
bool isBuiltInName(const QString& name)
{
    for (const sheet::Layout& b : sheet::builtInLayouts())
        if (b.name == name)
            return true;
    return false;
}

// The placeholder is for the list only. The layout's own name stays empty, so problemOfList still
// reports it.
QString itemText(const QString& name)
{
    const QString kept = keptName(name);
    return kept.isEmpty() ? QStringLiteral("（名前なし）") : kept;
}

} // namespace

// Stops at the first layout with a problem and gives its index, which tryAccept uses as the list
// row. The name is checked before sheet::problemOf is asked, so a layout with both kinds of
// problem shows the one about its name first.
std::optional<LayoutListProblem> problemOfList(const std::vector<sheet::Layout>& own)
{
    for (size_t i = 0; i < own.size(); ++i) {
        const QString name = keptName(own[i].name);
        if (name.isEmpty())
            return LayoutListProblem{i, QStringLiteral("名前を入力してください。")};
        if (isBuiltInName(name))
            return LayoutListProblem{
                i,
                QStringLiteral("「%1」は用意されている面付けの名前です。別の名前にしてください。")
                    .arg(name)};
        // Looking only at earlier entries puts the blame on the later of two equal names: for A,
        // B, A the index is 2.
        for (size_t j = 0; j < i; ++j)
            if (keptName(own[j].name) == name)
                return LayoutListProblem{
                    i, QStringLiteral("「%1」という名前の面付けがほかにもあります。").arg(name)};
        if (const std::optional<QString> problem = sheet::problemOf(own[i]))
            return LayoutListProblem{i, *problem};
    }
    return std::nullopt;
}

// The order matters: widgets first, then m_lengths, then the connections, and the first row last.
// Selecting that row fills the fields through currentRowChanged, which must be connected by then.
LayoutEditor::LayoutEditor(std::vector<sheet::Layout> own, QWidget* parent)
    : QDialog(parent), m_layouts(std::move(own))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("面付けの編集"));
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("自分の面付け"), this));
    ListLayouts = new QListWidget(this);
    for (const sheet::Layout& l : m_layouts)
        ListLayouts->addItem(itemText(l.name));
    left->addWidget(ListLayouts);
    auto* base = new QFormLayout;
    ComboBase = new QComboBox(this);
    // Entry 0 stands for the selected layout, which shifts the built-in ones by one: addLayout
    // reads entry 3 as builtIns[2].
    ComboBase->addItem(QStringLiteral("選択中の面付け"));
    for (const sheet::Layout& b : sheet::builtInLayouts())
        ComboBase->addItem(b.name);
    // With none of their own yet, a new layout starts from stock.
    ComboBase->setCurrentIndex(m_layouts.empty() ? 1 : 0);
    base->addRow(QStringLiteral("元にする面付け"), ComboBase);
    left->addLayout(base);
    auto* listButtons = new QHBoxLayout;
    ButtonAdd = new QPushButton(QStringLiteral("追加"), this);
    ButtonRemove = new QPushButton(QStringLiteral("削除"), this);
    // Enter in a field means OK, never another layout.
    ButtonAdd->setAutoDefault(false);
    ButtonRemove->setAutoDefault(false);
    listButtons->addWidget(ButtonAdd);
    listButtons->addWidget(ButtonRemove);
    listButtons->addStretch();
    left->addLayout(listButtons);
    panes->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    MemoName = new QLineEdit(this);
    MemoName->setMaxLength(100);
    grid->addWidget(new QLabel(QStringLiteral("名前"), this), 0, 0);
    grid->addWidget(MemoName, 0, 1, 1, 3);
    ComboPaper = new QComboBox(this);
    for (const Paper& p : Papers)
        ComboPaper->addItem(QString::fromUtf8(p.name));
    ComboPaper->addItem(QStringLiteral("サイズを指定"));
    grid->addWidget(new QLabel(QStringLiteral("用紙"), this), 1, 0);
    grid->addWidget(ComboPaper, 1, 1, 1, 3);

    // One decimal matches the tenths of a millimetre the layouts keep: 21.5 mm in the field is 215
    // in the layout.
    const auto length = [this](double maximum) {
        auto* spin = new QDoubleSpinBox(this);
        spin->setRange(0, maximum);
        spin->setDecimals(1);
        spin->setSingleStep(0.1);
        spin->setSuffix(QStringLiteral(" mm"));
        return spin;
    };
    // Up to a metre: wider than any sheet a desktop printer feeds, so a hand-made layout shows
    // as it is.
    SpinPaperWidth = length(1000);
    SpinPaperHeight = length(1000);
    SpinLeft = length(1000);
    SpinTop = length(1000);
    SpinPitchX = length(1000);
    SpinPitchY = length(1000);
    SpinCellWidth = length(1000);
    SpinCellHeight = length(1000);
    SpinRadius = length(100);
    SpinColumns = new QSpinBox(this);
    SpinRows = new QSpinBox(this);
    for (QSpinBox* spin : {SpinColumns, SpinRows})
        spin->setRange(1, 1000);
    // A null second widget leaves the right half of the row empty, as for the corner radius.
    const auto pair = [&](int row, const QString& a, QWidget* first, const QString& b,
                          QWidget* second) {
        grid->addWidget(new QLabel(a, this), row, 0);
        grid->addWidget(first, row, 1);
        if (second) {
            grid->addWidget(new QLabel(b, this), row, 2);
            grid->addWidget(second, row, 3);
        }
    };
    pair(2, QStringLiteral("用紙の幅"), SpinPaperWidth, QStringLiteral("用紙の高さ"),
         SpinPaperHeight);
    pair(3, QStringLiteral("列"), SpinColumns, QStringLiteral("行"), SpinRows);
    pair(4, QStringLiteral("左余白"), SpinLeft, QStringLiteral("上余白"), SpinTop);
    pair(5, QStringLiteral("横の間隔"), SpinPitchX, QStringLiteral("縦の間隔"), SpinPitchY);
    pair(6, QStringLiteral("1面の幅"), SpinCellWidth, QStringLiteral("1面の高さ"), SpinCellHeight);
    pair(7, QStringLiteral("角の丸み"), SpinRadius, QString(), nullptr);
    SpinPitchX->setToolTip(QStringLiteral("1 面の左端から右隣の面の左端まで"));
    SpinPitchY->setToolTip(QStringLiteral("1 面の上端から下の面の上端まで"));
    SpinRadius->setToolTip(QStringLiteral("面の外形線の角の丸み（印刷には影響しません）"));
    right->addLayout(grid);
    LabelProblem = new QLabel(this);
    LabelProblem->setWordWrap(true);
    LabelProblem->setStyleSheet(QStringLiteral("color: #c00000"));
    LabelProblem->hide();
    right->addWidget(LabelProblem);
    right->addStretch();
    panes->addLayout(right);

    Preview = new SheetPreview(this);
    Preview->setMinimumSize(150, 200);
    panes->addWidget(Preview);
    layout->addLayout(panes);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutEditor::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // One table serves both directions: showLayout fills the fields through it, and the handlers
    // connected below write back through the same pairs. A new length field needs an entry here to
    // be both shown and stored.
    m_lengths = {
        {SpinPaperWidth, &sheet::Layout::paperWidth},
        {SpinPaperHeight, &sheet::Layout::paperHeight},
        {SpinLeft, &sheet::Layout::left},
        {SpinTop, &sheet::Layout::top},
        {SpinPitchX, &sheet::Layout::pitchX},
        {SpinPitchY, &sheet::Layout::pitchY},
        {SpinCellWidth, &sheet::Layout::cellWidth},
        {SpinCellHeight, &sheet::Layout::cellHeight},
        {SpinRadius, &sheet::Layout::radius},
    };
    // Each field writes only its own member, so that a value a field cannot show is not lost
    // when another one is edited.
    for (const auto& [spin, member] : m_lengths)
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, member](double value) {
            if (sheet::Layout* l = current(); l && !m_showing) {
                // Rounded because value * 10 can land a hair below the whole number, and a plain
                // cast would then lose a tenth of a millimetre.
                l->*member = int(std::lround(value * 10));
                followEdit();
            }
        });
    for (const auto& [spin, member] : {std::pair{SpinColumns, &sheet::Layout::columns},
                                       std::pair{SpinRows, &sheet::Layout::rows}})
        connect(spin, &QSpinBox::valueChanged, this, [this, member](int value) {
            if (sheet::Layout* l = current(); l && !m_showing) {
                l->*member = value;
                followEdit();
            }
        });
    // textEdited is sent for the user's typing but not for setText or clear, so this handler needs
    // no m_showing test.
    connect(MemoName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (sheet::Layout* l = current()) {
            l->name = text;
            // current() is not null only for a valid list row, so there is an item to rename.
            ListLayouts->currentItem()->setText(itemText(text));
            followEdit();
        }
    });
    connect(SpinPaperWidth, &QDoubleSpinBox::valueChanged, this, &LayoutEditor::followPaperSize);
    connect(SpinPaperHeight, &QDoubleSpinBox::valueChanged, this, &LayoutEditor::followPaperSize);
    // activated is sent only for the user's own choice. followPaperSize can therefore set the
    // combo's index without starting showNamedPaper, which would write the size fields again.
    connect(ComboPaper, &QComboBox::activated, this, &LayoutEditor::showNamedPaper);
    connect(ListLayouts, &QListWidget::currentRowChanged, this, &LayoutEditor::showLayout);
    connect(ButtonAdd, &QPushButton::clicked, this, &LayoutEditor::addLayout);
    connect(ButtonRemove, &QPushButton::clicked, this, &LayoutEditor::removeLayout);

    // An empty list has no row to select and sends no row change, so the fields are disabled by a
    // direct call.
    if (m_layouts.empty())
        showLayout(-1);
    else
        ListLayouts->setCurrentRow(0);
}

// The layout of the selected row, or null when there is none. The pointer goes into m_layouts, so
// it must not be used after a layout is added or removed.
sheet::Layout* LayoutEditor::current()
{
    const int row = ListLayouts->currentRow();
    return row >= 0 && row < int(m_layouts.size()) ? &m_layouts[size_t(row)] : nullptr;
}

void LayoutEditor::showLayout(int row)
{
    const bool any = row >= 0 && row < int(m_layouts.size());
    for (QWidget* w : std::initializer_list<QWidget*>{
             MemoName, ComboPaper, SpinPaperWidth, SpinPaperHeight, SpinColumns, SpinRows, SpinLeft,
             SpinTop, SpinPitchX, SpinPitchY, SpinCellWidth, SpinCellHeight, SpinRadius,
             ButtonRemove})
        w->setEnabled(any);
    LabelProblem->hide();
    // Without a layout the number fields keep their last values, disabled; the name is cleared and
    // the preview falls back to a sheet without cells.
    if (!any) {
        MemoName->clear();
        followEdit();
        return;
    }
    const sheet::Layout& l = m_layouts[size_t(row)];
    // setValue sends valueChanged as a keystroke does. Without this flag a value that the field
    // rounds or limits to its range would be written back into the layout just by selecting it.
    m_showing = true;
    MemoName->setText(l.name);
    for (const auto& [spin, member] : m_lengths)
        spin->setValue(l.*member / 10.0);
    SpinColumns->setValue(l.columns);
    SpinRows->setValue(l.rows);
    m_showing = false;
    // Called directly because setValue sends nothing when the value stays the same. If the user
    // picked the typed-size entry on an A4 layout and then selects another A4 layout, only this
    // call brings the paper's name back.
    followPaperSize();
    followEdit();
}

void LayoutEditor::followEdit()
{
    // A message from the last OK may no longer hold once something was edited.
    LabelProblem->hide();
    // The product is taken in 64 bits: 40 x 25 = 1000 cells are still drawn, 41 x 25 = 1025 are
    // not.
    const sheet::Layout* l = current();
    // A slip of the keys can ask for a million cells: the sheet is drawn without them then.
    if (!l || int64_t(l->columns) * l->rows > 1000) {
        sheet::Layout paper;
        if (l) {
            paper.paperWidth = l->paperWidth;
            paper.paperHeight = l->paperHeight;
        }
        paper.columns = paper.rows = 0;
        Preview->showRun(paper, {}, 0);
        return;
    }
    // The cells numbered in the order a run fills them.
    Preview->showRun(*l, {}, l->cellsPerSheet());
}

void LayoutEditor::showNamedPaper(int index)
{
    // The typed-size entry has index PaperCount and ends here, leaving the size as it is.
    if (index < 0 || index >= PaperCount)
        return;
    // A sheet laid out across keeps its way round.
    const bool landscape = SpinPaperWidth->value() > SpinPaperHeight->value();
    const Paper& p = Papers[index];
    // The way round was read before either field changes, since the first setValue can already
    // upset the comparison. Choosing B5 on a 297 x 210 sheet gives 257 x 182; in between, at 257 x
    // 210, followPaperSize briefly selects the typed-size entry. The value handlers store both
    // sides in the layout.
    SpinPaperWidth->setValue((landscape ? p.height : p.width) / 10.0);
    SpinPaperHeight->setValue((landscape ? p.width : p.height) / 10.0);
}

void LayoutEditor::followPaperSize()
{
    // The paper's name whichever way round, "サイズを指定" for any other size.
    const int w = int(std::lround(SpinPaperWidth->value() * 10));
    const int h = int(std::lround(SpinPaperHeight->value() * 10));
    int match = PaperCount;
    for (int i = 0; i < PaperCount; ++i)
        if ((Papers[i].width == w && Papers[i].height == h) ||
            (Papers[i].width == h && Papers[i].height == w)) {
            match = i;
            break;
        }
    ComboPaper->setCurrentIndex(match);
}

void LayoutEditor::addLayout()
{
    const auto& builtIns = sheet::builtInLayouts();
    const int base = ComboBase->currentIndex();
    const sheet::Layout* selected = current();
    // Taken as a copy, because push_back below may move the vector's storage and leave selected
    // pointing nowhere. With entry 0 chosen and no layout selected, the first built-in one is
    // used.
    sheet::Layout l = base > 0 ? builtIns[size_t(base - 1)] : selected ? *selected : builtIns[0];
    QString stem = keptName(l.name);
    if (stem.isEmpty())
        stem = QStringLiteral("面付け");
    stem += QStringLiteral(" のコピー");
    const auto taken = [this](const QString& name) {
        if (isBuiltInName(name))
            return true;
        for (const sheet::Layout& own : m_layouts)
            if (keptName(own.name) == name)
                return true;
        return false;
    };
    l.name = stem;
    // The plain stem is tried first, then the stem with 2, 3 and so on. Built-in names count as
    // taken too, since problemOfList would refuse them on OK.
    for (int n = 2; taken(l.name); ++n)
        l.name = QStringLiteral("%1 %2").arg(stem).arg(n);
    // The layout goes in before its row is selected: showLayout runs from setCurrentRow and must
    // find the index valid.
    m_layouts.push_back(l);
    ListLayouts->addItem(itemText(l.name));
    ListLayouts->setCurrentRow(int(m_layouts.size()) - 1);
    // The copy's name is the first thing to change.
    MemoName->setFocus();
    MemoName->selectAll();
}

void LayoutEditor::removeLayout()
{
    const int row = ListLayouts->currentRow();
    if (row < 0 || row >= int(m_layouts.size()))
        return;
    // The row number is kept where possible: of three layouts, removing row 0 selects the new row
    // 0 and removing row 2 selects row 1. Removing the only one gives -1, which showLayout takes
    // as no layout.
    m_layouts.erase(m_layouts.begin() + row);
    // The list names the next current row before the item is gone, counted as it was then:
    // the fields follow the row chosen here instead.
    const int next = std::min(row, int(m_layouts.size()) - 1);
    {
        const QSignalBlocker block(ListLayouts);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete ListLayouts->takeItem(row);
        ListLayouts->setCurrentRow(next);
    }
    // The blocked list sent no row change. Without this call the fields would still show the
    // removed layout while current() already returns another one, and an edit would go into that
    // one.
    showLayout(next);
}

void LayoutEditor::tryAccept()
{
    if (const std::optional<LayoutListProblem> problem = problemOfList(m_layouts)) {
        // The row comes before the message: selecting a different row runs showLayout, which hides
        // LabelProblem. The dialog stays open with the layout at fault in the fields.
        ListLayouts->setCurrentRow(int(problem->index));
        LabelProblem->setText(problem->reason);
        LabelProblem->show();
        return;
    }
    accept();
}

bool LayoutEditor::Run()
{
    // A named local, so it lasts until exec() has returned.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

// Names are cleaned in the copy, leaving the working list as typed. The list comes back with its
// edits even after a cancel, so a caller that wants only confirmed changes must look at the result
// of Run() first.
std::vector<sheet::Layout> LayoutEditor::layouts() const
{
    std::vector<sheet::Layout> kept = m_layouts;
    for (sheet::Layout& l : kept)
        l.name = keptName(l.name);
    return kept;
}

} // namespace designer
