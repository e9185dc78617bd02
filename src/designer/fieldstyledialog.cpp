/*
 * Edits a field's style, and the box size of a text field, in a modal form. The caller fills it
 * with setStyle, calls Run, and after a true result reads style and boxSize. Combo rows are
 * translated to enum values by their position in the constant arrays, through indexIn and at.
 * followChoices reads the form back through style and enables the controls that matter for the
 * current choices, using the small rule functions near the top. The element kind given to the
 * constructor decides which groups are shown and whether the value settings are read at all.
 */
#include "designer/fieldstyledialog.h"

#include "platform/widgets/modalguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

namespace {

// The choices in the order the combo boxes list them.
constexpr field::Source Sources[] = {field::Source::Column, field::Source::Today,
                                     field::Source::Serial, field::Source::Row,
                                     field::Source::Page,   field::Source::Sheet};
// Position ties these arrays to the texts added in the constructor: Formats[1] is Date and the
// second row of ComboFormat is 日付. A new choice must go in at the same place in both, or the
// dialog will store something other than what it shows.
constexpr field::FormatKind Formats[] = {field::FormatKind::None, field::FormatKind::Date,
                                         field::FormatKind::Number, field::FormatKind::Text};
constexpr field::DateStyle DateStyles[] = {field::DateStyle::Wareki, field::DateStyle::WarekiKanji,
                                           field::DateStyle::WarekiShort, field::DateStyle::Seireki,
                                           field::DateStyle::SeirekiSlash};
constexpr field::Width Widths[] = {field::Width::Keep, field::Width::Full, field::Width::Half};

// Gives the position of value in list, with N deduced from the array. A value that is not listed
// gives 0, so the combo box shows its first choice.
template <typename E, size_t N> int indexIn(const E (&list)[N], E value)
{
    for (size_t i = 0; i < N; ++i)
        if (list[i] == value)
            return int(i);
    return 0;
}

// The reverse of indexIn. An index outside the array, such as the -1 a combo box reports with no
// current row, falls back to the first choice.
template <typename E, size_t N> E at(const E (&list)[N], int index)
{
    return list[index >= 0 && size_t(index) < N ? size_t(index) : 0];
}

QSpinBox* spin(int low, int high, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    return s;
}

} // namespace

// Decides both whether the value group is shown and whether style() reads it, so the two cannot
// disagree.
bool formatApplies(ElementKind kind)
{
    return kind == ElementKind::List;
}

// Today's date can take a date form whatever the format: source Today with format None still
// enables ComboDate.
bool dateStyleApplies(const field::Style& s)
{
    return s.format.kind == field::FormatKind::Date || s.source == field::Source::Today;
}

bool numberOptionsApply(const field::Style& s)
{
    return s.format.kind == field::FormatKind::Number;
}

bool serialApplies(const field::Style& s)
{
    return s.source == field::Source::Serial;
}

// Every group is built whatever the kind, and those that do not apply are merely hidden, so the
// other methods can use any control without testing for null.
FieldStyleDialog::FieldStyleDialog(ElementKind kind, QWidget* parent)
    : QDialog(parent), m_kind(kind)
{
    setWindowTitle(QStringLiteral("書式と配置"));
    auto* layout = new QVBoxLayout(this);

    m_valueGroup = new QGroupBox(QStringLiteral("値と書式"), this);
    auto* value = new QFormLayout(m_valueGroup);
    ComboSource = new QComboBox(m_valueGroup);
    // The rows follow the order of Sources.
    ComboSource->addItems({QStringLiteral("名簿の列の値"), QStringLiteral("今日の日付"),
                           QStringLiteral("通し番号"), QStringLiteral("行番号"),
                           QStringLiteral("ページ番号（何枚目の書類か）"),
                           QStringLiteral("用紙の番号（何枚目の用紙か）")});
    value->addRow(QStringLiteral("値"), ComboSource);
    auto* serial = new QHBoxLayout;
    // Both ranges fit in an int. QSpinBox clamps what it is given, so a stored start of
    // 1,500,000,000 would be shown, and read back, as 999,999,999.
    SpinSerialStart = spin(-999'999'999, 999'999'999, m_valueGroup);
    SpinSerialStep = spin(-999'999, 999'999, m_valueGroup);
    serial->addWidget(new QLabel(QStringLiteral("開始"), m_valueGroup));
    serial->addWidget(SpinSerialStart);
    serial->addWidget(new QLabel(QStringLiteral("増分"), m_valueGroup));
    serial->addWidget(SpinSerialStep);
    value->addRow(QStringLiteral("通し番号"), serial);
    ComboFormat = new QComboBox(m_valueGroup);
    ComboFormat->addItems({QStringLiteral("そのまま"), QStringLiteral("日付"),
                           QStringLiteral("数値"), QStringLiteral("文字")});
    value->addRow(QStringLiteral("書式"), ComboFormat);
    ComboDate = new QComboBox(m_valueGroup);
    // The rows follow the order of DateStyles, each showing the same day in its own form.
    ComboDate->addItems({QStringLiteral("和暦 令和8年12月15日"),
                         QStringLiteral("和暦（漢数字） 令和八年十二月十五日"),
                         QStringLiteral("和暦（略） R8.12.15"),
                         QStringLiteral("西暦 2026年12月15日"), QStringLiteral("西暦 2026/12/15")});
    value->addRow(QStringLiteral("日付の形"), ComboDate);
    auto* number = new QHBoxLayout;
    CheckThousands = new QCheckBox(QStringLiteral("3桁ごとにカンマ"), m_valueGroup);
    SpinDigits = spin(0, 30, m_valueGroup);
    // The special text replaces the minimum, so 0 reads as なし while value() still returns 0.
    SpinDigits->setSpecialValueText(QStringLiteral("なし"));
    CheckFullWidthDigits = new QCheckBox(QStringLiteral("全角数字"), m_valueGroup);
    number->addWidget(CheckThousands);
    number->addWidget(new QLabel(QStringLiteral("桁数（0で埋める）"), m_valueGroup));
    number->addWidget(SpinDigits);
    number->addWidget(CheckFullWidthDigits);
    value->addRow(QStringLiteral("数値"), number);
    ComboWidth = new QComboBox(m_valueGroup);
    ComboWidth->addItems(
        {QStringLiteral("そのまま"), QStringLiteral("全角にする"), QStringLiteral("半角にする")});
    value->addRow(QStringLiteral("全角・半角"), ComboWidth);
    EditPrefix = new QLineEdit(m_valueGroup);
    EditPrefix->setPlaceholderText(QStringLiteral("例: 会員番号 "));
    value->addRow(QStringLiteral("前に付ける文字"), EditPrefix);
    EditSuffix = new QLineEdit(m_valueGroup);
    EditSuffix->setPlaceholderText(QStringLiteral("例: 様"));
    value->addRow(QStringLiteral("後ろに付ける文字"), EditSuffix);
    layout->addWidget(m_valueGroup);
    // Hidden explicitly, so showing the dialog later does not bring the group back for other
    // kinds.
    m_valueGroup->setVisible(formatApplies(kind));

    auto* placing = new QGroupBox(QStringLiteral("配置"), this);
    auto* place = new QFormLayout(placing);
    CheckVertical = new QCheckBox(QStringLiteral("縦書き"), placing);
    place->addRow(CheckVertical);
    CheckFit = new QCheckBox(QStringLiteral("枠に収まるよう文字を小さくする"), placing);
    place->addRow(CheckFit);
    CheckCondense = new QCheckBox(QStringLiteral("先に文字の幅を狭める（長体）"), placing);
    place->addRow(CheckCondense);
    SpinMinHeight = spin(0, 300, placing);
    // The default height appears only in the text. The stored value remains 0, which keeps
    // "standard" distinct from the same number typed by hand.
    SpinMinHeight->setSpecialValueText(
        QStringLiteral("標準（%1）").arg(field::DefaultMinFontHeight));
    place->addRow(QStringLiteral("最小の文字サイズ"), SpinMinHeight);
    layout->addWidget(placing);

    m_boxGroup = new QGroupBox(QStringLiteral("文字の枠"), this);
    auto* box = new QHBoxLayout(m_boxGroup);
    SpinWidth = spin(0, 100000, m_boxGroup);
    SpinHeight = spin(0, 100000, m_boxGroup);
    box->addWidget(new QLabel(QStringLiteral("幅"), m_boxGroup));
    box->addWidget(SpinWidth);
    box->addWidget(new QLabel(QStringLiteral("高さ"), m_boxGroup));
    box->addWidget(SpinHeight);
    layout->addWidget(m_boxGroup);
    m_boxGroup->setVisible(kind == ElementKind::Text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonOk = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected after the controls exist, because followChoices touches nearly all of them.
    // currentIndexChanged also fires for changes made by setStyle, unlike activated.
    for (QComboBox* c : {ComboSource, ComboFormat})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    for (QCheckBox* c : {CheckVertical, CheckFit})
        connect(c, &QCheckBox::toggled, this, [this] { followChoices(); });
    // No signal has reached followChoices yet, so the starting state has to be set by hand.
    followChoices();
}

// Call before Run; the form otherwise shows the controls' own starting values.
void FieldStyleDialog::setStyle(const field::Style& s, QSize box)
{
    ComboSource->setCurrentIndex(indexIn(Sources, s.source));
    SpinSerialStart->setValue(s.serialStart);
    SpinSerialStep->setValue(s.serialStep);
    ComboFormat->setCurrentIndex(indexIn(Formats, s.format.kind));
    ComboDate->setCurrentIndex(indexIn(DateStyles, s.format.date));
    CheckThousands->setChecked(s.format.thousands);
    SpinDigits->setValue(s.format.digits);
    CheckFullWidthDigits->setChecked(s.format.fullWidthDigits);
    ComboWidth->setCurrentIndex(indexIn(Widths, s.format.width));
    EditPrefix->setText(s.format.prefix);
    EditSuffix->setText(s.format.suffix);
    CheckVertical->setChecked(s.vertical);
    CheckFit->setChecked(s.fit);
    CheckCondense->setChecked(s.condense);
    SpinMinHeight->setValue(s.minFontHeight);
    // A default QSize is -1 × -1, which is shown as 0 × 0.
    SpinWidth->setValue(std::max(0, box.width()));
    SpinHeight->setValue(std::max(0, box.height()));
    // The setters above may have run followChoices while some controls still held old values; this
    // call matches the enabling to the complete style.
    followChoices();
}

field::Style FieldStyleDialog::style() const
{
    // Starts from the defaults of Style. For a kind other than List the source and format keep
    // those defaults, even if setStyle was given others.
    field::Style s;
    if (formatApplies(m_kind)) {
        s.source = at(Sources, ComboSource->currentIndex());
        s.serialStart = SpinSerialStart->value();
        s.serialStep = SpinSerialStep->value();
        s.format.kind = at(Formats, ComboFormat->currentIndex());
        s.format.date = at(DateStyles, ComboDate->currentIndex());
        // Disabled controls are read too, so the thousands setting survives a change of format
        // from Number to Text and back.
        s.format.thousands = CheckThousands->isChecked();
        s.format.digits = SpinDigits->value();
        s.format.fullWidthDigits = CheckFullWidthDigits->isChecked();
        s.format.width = at(Widths, ComboWidth->currentIndex());
        s.format.prefix = EditPrefix->text();
        s.format.suffix = EditSuffix->text();
    }
    s.vertical = CheckVertical->isChecked();
    s.fit = CheckFit->isChecked();
    // Condensing counts only together with fitting. The tick itself stays in the box, so turning
    // fitting off gives false here and turning it on again restores the choice.
    s.condense = s.fit && CheckCondense->isChecked();
    s.minFontHeight = SpinMinHeight->value();
    return s;
}

// Read whatever the kind: with the group hidden, this returns the size setStyle put in, limited to
// the range of the spin boxes.
QSize FieldStyleDialog::boxSize() const
{
    return QSize(SpinWidth->value(), SpinHeight->value());
}

void FieldStyleDialog::followChoices()
{
    // Works from the same Style the caller will receive, so the enabling follows what would be
    // stored. It changes no values, so it cannot set off another round of signals.
    const field::Style s = style();
    SpinSerialStart->setEnabled(serialApplies(s));
    SpinSerialStep->setEnabled(serialApplies(s));
    ComboDate->setEnabled(dateStyleApplies(s));
    CheckThousands->setEnabled(numberOptionsApply(s));
    SpinDigits->setEnabled(numberOptionsApply(s));
    CheckFullWidthDigits->setEnabled(numberOptionsApply(s));
    ComboWidth->setEnabled(s.format.kind == field::FormatKind::Text);
    // A prefix and suffix need some format: with そのまま both boxes are disabled, and any of the
    // other three enables them.
    const bool affixes = s.format.kind != field::FormatKind::None;
    EditPrefix->setEnabled(affixes);
    EditSuffix->setEnabled(affixes);
    CheckCondense->setEnabled(s.fit);
    SpinMinHeight->setEnabled(s.fit);
}

bool FieldStyleDialog::Run(QWidget* owner)
{
    // Sizes the dialog to its visible groups first, because the centring below uses width() and
    // height() before the dialog is shown.
    adjustSize();
    if (owner) {
        // For an owner at (100, 100) of 800×600 the centre is (499, 399), as QRect counts
        // inclusive edges; a 400×300 dialog then moves to (299, 249). With no owner the placement
        // is left to Qt.
        const QRect over(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    // Held for the whole of exec and released on return, whichever button closed the dialog.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

} // namespace designer
