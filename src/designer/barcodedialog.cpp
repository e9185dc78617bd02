/*
 * Lets the user edit one barcode's settings and box size, and holds the rules for default sizes,
 * placement and which inputs apply. setSettings copies the values into the widgets, edits pass
 * through symbologyChosen or followChoices to keep the inputs and the OK button consistent, and
 * settings() and boxSize() read the result back. Values without a usable widget choice survive
 * because settings() starts from the copy kept in m_loaded. A caller loads first, then calls Run,
 * and takes the result if it returns true.
 */
#include "designer/barcodedialog.h"

#include "designer/handlegeometry.h"
#include "model/roster.h"
#include "platform/widgets/modalguard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace designer {

namespace {

// Far beyond any paper the designer shows, yet never near the integers' ends.
constexpr int MaxBarcodeSide = 20000;

} // namespace

QSize defaultBarcodeSize(barcode::Symbology s)
{
    return barcode::isMatrix(s) ? QSize(120, 120) : QSize(240, 90);
}

// Turns two clicked points, in either order, into a box. The default size is used only when both
// sides are below MinPictureSide; if just one is short, that side is widened and the other kept.
QRect placedBarcodeBox(QPoint first, QPoint second, barcode::Symbology s)
{
    const int w = std::abs(second.x() - first.x());
    const int h = std::abs(second.y() - first.y());
    // Two clicks a hand's tremor apart are meant as one.
    if (w < MinPictureSide && h < MinPictureSide)
        return QRect(first, defaultBarcodeSize(s));
    const QPoint topLeft(std::min(first.x(), second.x()), std::min(first.y(), second.y()));
    // Built from a size, not from two corners, because QRect counts both corner points as inside
    // and would come out one pixel larger each way.
    return QRect(topLeft, QSize(std::max(w, MinPictureSide), std::max(h, MinPictureSide)));
}

QStringList barcodeColumnChoices(const Roster& roster)
{
    QStringList names;
    if (roster.rowCount() < 1)
        return names;
    // Column 0 holds the row numbers and is skipped, so entry i of the list stands for roster
    // column i + 1. setSettings and settings() rely on that offset.
    for (int c = 1; c < roster.colCount(); ++c)
        names << roster.columnName(c).toString();
    return names;
}

bool qrLevelApplies(barcode::Symbology s)
{
    return s == barcode::Symbology::QrCode;
}

bool digitsApply(barcode::Symbology s)
{
    return !barcode::isMatrix(s);
}

// Decides whether OK may be pressed. Columns count from 1, so with 3 columns 1 to 3 pass and 0 or
// 4 fail. Prefix and suffix do not count as data.
bool barcodeDataChosen(const barcode::Settings& s, int columns)
{
    if (s.fromColumn)
        return s.column >= 1 && s.column <= columns;
    return !s.fixedData.isEmpty();
}

BarcodeDialog::BarcodeDialog(const QStringList& columns, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("バーコード"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboSymbology = new QComboBox(this);
    // The symbology travels as item data, so lookups do not depend on the order of the entries.
    for (barcode::Symbology s : barcode::Symbologies)
        ComboSymbology->addItem(barcode::symbologyName(s), int(s));
    form->addRow(QStringLiteral("種類"), ComboSymbology);
    ComboLevel = new QComboBox(this);
    for (const char* level : {"L 7%", "M 15%", "Q 25%", "H 30%"})
        ComboLevel->addItem(QString::fromLatin1(level));
    form->addRow(QStringLiteral("誤り訂正"), ComboLevel);
    layout->addLayout(form);

    auto* data = new QGroupBox(QStringLiteral("データ"), this);
    auto* dataForm = new QFormLayout(data);
    RadioFixed = new QRadioButton(QStringLiteral("固定の文字"), data);
    EditFixed = new QLineEdit(data);
    dataForm->addRow(RadioFixed, EditFixed);
    RadioColumn = new QRadioButton(QStringLiteral("名簿の列"), data);
    ComboColumn = new QComboBox(data);
    ComboColumn->addItems(columns);
    dataForm->addRow(RadioColumn, ComboColumn);
    EditPrefix = new QLineEdit(data);
    dataForm->addRow(QStringLiteral("前に付ける文字"), EditPrefix);
    EditSuffix = new QLineEdit(data);
    dataForm->addRow(QStringLiteral("後ろに付ける文字"), EditSuffix);
    auto* source = new QButtonGroup(this);
    source->addButton(RadioFixed);
    source->addButton(RadioColumn);
    RadioFixed->setChecked(true);
    // A roster without columns to offer leaves fixed data only.
    RadioColumn->setEnabled(!columns.isEmpty());
    layout->addWidget(data);

    CheckDigits = new QCheckBox(QStringLiteral("数字を下に表示"), this);
    layout->addWidget(CheckDigits);
    auto* sizeForm = new QFormLayout;
    SpinWidth = new QSpinBox(this);
    SpinHeight = new QSpinBox(this);
    auto* sides = new QHBoxLayout;
    for (QSpinBox* spin : {SpinWidth, SpinHeight}) {
        spin->setRange(MinPictureSide, MaxBarcodeSide);
        sides->addWidget(spin);
    }
    sizeForm->addRow(QStringLiteral("幅 × 高さ"), sides);
    layout->addLayout(sizeForm);

    auto* buttons = new QDialogButtonBox(this);
    ButtonOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ButtonOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected only after every widget exists, because followChoices uses ButtonOk and most of
    // the inputs.
    connect(ComboSymbology, &QComboBox::currentIndexChanged, this, &BarcodeDialog::symbologyChosen);
    for (QRadioButton* radio : {RadioFixed, RadioColumn})
        connect(radio, &QRadioButton::toggled, this, &BarcodeDialog::followChoices);
    connect(EditFixed, &QLineEdit::textChanged, this, &BarcodeDialog::followChoices);
    connect(ComboColumn, &QComboBox::currentIndexChanged, this, &BarcodeDialog::followChoices);
    setSettings(barcode::Settings{}, defaultBarcodeSize(barcode::Settings{}.symbology));
}

void BarcodeDialog::setSettings(const barcode::Settings& s, QSize size)
{
    // Keeps the whole original, so that settings() can return what the widgets cannot show, such
    // as a column the roster lacks.
    m_loaded = s;
    {
        // Loading is not a choice by the user: without the block, symbologyChosen could run and
        // resize the box against the previously shown symbology.
        const QSignalBlocker block(ComboSymbology);
        ComboSymbology->setCurrentIndex(ComboSymbology->findData(int(s.symbology)));
    }
    m_shownSymbology = s.symbology;
    // The list has four levels, so a stored value outside 0 to 3 is pulled to the nearer end and
    // is read back that way.
    ComboLevel->setCurrentIndex(std::clamp(s.qrLevel, 0, 3));
    CheckDigits->setChecked(s.showText);
    EditFixed->setText(s.fixedData);
    EditPrefix->setText(s.prefix);
    EditSuffix->setText(s.suffix);
    // Column 3 selects entry 2. A column outside the list selects nothing, which leaves the stored
    // number in force and, with column data chosen, keeps OK disabled.
    const int choice = s.column - 1;
    ComboColumn->setCurrentIndex(choice >= 0 && choice < ComboColumn->count() ? choice : -1);
    (s.fromColumn && RadioColumn->isEnabled() ? RadioColumn : RadioFixed)->setChecked(true);
    // The spin boxes limit each side to MinPictureSide through MaxBarcodeSide, so boxSize() may
    // differ from the size passed in.
    SpinWidth->setValue(size.width());
    SpinHeight->setValue(size.height());
    // Called outright because setters that change nothing emit no signal, and the enabled states
    // would then be stale.
    followChoices();
}

// Both data sources are returned whichever radio button is checked, so the text or column not in
// use is not lost.
barcode::Settings BarcodeDialog::settings() const
{
    barcode::Settings s = m_loaded;
    s.symbology = symbology();
    s.qrLevel = ComboLevel->currentIndex();
    s.showText = CheckDigits->isChecked();
    s.fromColumn = RadioColumn->isChecked();
    s.fixedData = EditFixed->text();
    s.prefix = EditPrefix->text();
    s.suffix = EditSuffix->text();
    // With nothing selected, the column from m_loaded stays.
    if (ComboColumn->currentIndex() >= 0)
        s.column = ComboColumn->currentIndex() + 1;
    return s;
}

QSize BarcodeDialog::boxSize() const
{
    return {SpinWidth->value(), SpinHeight->value()};
}

barcode::Symbology BarcodeDialog::symbology() const
{
    // Nothing is selected when setSettings was given a symbology the list lacks; the loaded one is
    // then kept.
    const QVariant chosen = ComboSymbology->currentData();
    return chosen.isValid() ? barcode::Symbology(chosen.toInt()) : m_loaded.symbology;
}

void BarcodeDialog::symbologyChosen()
{
    const barcode::Symbology to = symbology();
    // Only a box still at the old default follows the new symbology: going from a matrix code to
    // another kind turns 120 × 120 into 240 × 90, but a box set to 130 × 120 stays.
    if (m_sizeFollows && boxSize() == defaultBarcodeSize(m_shownSymbology)) {
        SpinWidth->setValue(defaultBarcodeSize(to).width());
        SpinHeight->setValue(defaultBarcodeSize(to).height());
    }
    // Updated after the comparison above, which needs the previous symbology.
    m_shownSymbology = to;
    followChoices();
}

// Inputs that do not apply are disabled but not cleared, so switching back brings their contents
// into use again.
void BarcodeDialog::followChoices()
{
    const barcode::Symbology s = symbology();
    ComboLevel->setEnabled(qrLevelApplies(s));
    CheckDigits->setEnabled(digitsApply(s));
    const bool fromColumn = RadioColumn->isChecked();
    EditFixed->setEnabled(!fromColumn);
    ComboColumn->setEnabled(fromColumn);
    EditPrefix->setEnabled(fromColumn);
    EditSuffix->setEnabled(fromColumn);
    // Judged on settings() and not on the list alone, so a loaded column that is out of range is
    // also refused.
    ButtonOk->setEnabled(barcodeDataChosen(settings(), ComboColumn->count()));
}

// Cancelling returns false but leaves the edits in the widgets, so settings() still reports them
// until setSettings is called again.
bool BarcodeDialog::Run(QWidget* owner)
{
    if (owner) {
        const QRect over(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        // The layout must settle the size first, since the centring below uses width() and
        // height().
        adjustSize();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    // Must stay a named local so that it lasts until exec() returns.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

} // namespace designer
