/*
 * Keeps a fixed table of named document sizes, turns a size in millimetres into a paper code and
 * orientation, and lets the user choose a size by name or by typing it. The two spin boxes hold
 * the value that counts: chosenSize reads them alone, and the combo box is kept in step with them.
 * A pick in the list writes the spin boxes, while a typed number or the turn button looks the pair
 * up in the table and moves the list. List rows double as table indexes, so both must keep the
 * same order.
 */
#include "designer/documentsizedialog.h"

#include "platform/widgets/modalguard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

// Built on the first call and then shared, so references into it stay valid. An entry must be
// stored upright, because paperCodeFor turns its argument upright before comparing.
const std::vector<DocumentSize>& documentSizes()
{
    static const std::vector<DocumentSize> sizes = {
        {"名刺 91×55mm", {55, 91}, 256},   {"名刺 90×55mm", {55, 90}, 256},
        {"カード 86×54mm", {54, 86}, 256}, {"はがき 100×148mm", {100, 148}, 43},
        {"A6 105×148mm", {105, 148}, 70},  {"B6 128×182mm", {128, 182}, 88},
        {"A5 148×210mm", {148, 210}, 11},  {"B5 182×257mm", {182, 257}, 13},
        {"A4 210×297mm", {210, 297}, 9},   {"B4 257×364mm", {257, 364}, 12},
        {"A3 297×420mm", {297, 420}, 8},
    };
    return sizes;
}

std::pair<int, int> paperCodeFor(QSize mm)
{
    // A square counts as portrait because the comparison is strict. For example, 148×100 is
    // landscape, is turned to 100×148, matches the postcard and gives {43, 2}.
    const bool landscape = mm.width() > mm.height();
    const QSize portrait = landscape ? mm.transposed() : mm;
    for (const DocumentSize& s : documentSizes())
        if (s.mm == portrait)
            return {s.paperCode, landscape ? 2 : 1};
    // An unnamed size still reports its orientation: 300×200 gives {256, 2}.
    return {256, landscape ? 2 : 1};
}

DocumentSizeDialog::DocumentSizeDialog(QSize current, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("書類の大きさ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboSize = new QComboBox(this);
    for (const DocumentSize& s : documentSizes())
        ComboSize->addItem(QString::fromUtf8(s.name));
    // This row follows the table's entries, so its index equals the table's size. followTypedSize
    // selects it when nothing matches, and showNamedSize ignores it.
    ComboSize->addItem(QStringLiteral("サイズを指定"));
    form->addRow(QStringLiteral("大きさ"), ComboSize);

    SpinWidth = new QSpinBox(this);
    SpinHeight = new QSpinBox(this);
    for (QSpinBox* spin : {SpinWidth, SpinHeight}) {
        // From a small label to A2: the page must stay drawable on screen.
        spin->setRange(10, 600);
        spin->setSuffix(QStringLiteral(" mm"));
    }
    auto* sides = new QHBoxLayout;
    sides->addWidget(SpinWidth);
    sides->addWidget(new QLabel(QStringLiteral("×"), this));
    sides->addWidget(SpinHeight);
    auto* turn = new QPushButton(QStringLiteral("縦横入れ替え"), this);
    sides->addWidget(turn);
    form->addRow(QStringLiteral("幅 × 高さ"), sides);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The values are set before the signals are connected, so followTypedSize is called by hand to
    // select the matching row.
    SpinWidth->setValue(current.width());
    SpinHeight->setValue(current.height());
    followTypedSize();
    // activated is emitted for the user's choice and not for setCurrentIndex, so followTypedSize
    // can move the list without showNamedSize rewriting the numbers.
    connect(ComboSize, &QComboBox::activated, this, &DocumentSizeDialog::showNamedSize);
    connect(SpinWidth, &QSpinBox::valueChanged, this, &DocumentSizeDialog::followTypedSize);
    connect(SpinHeight, &QSpinBox::valueChanged, this, &DocumentSizeDialog::followTypedSize);
    connect(turn, &QPushButton::clicked, this, [this] {
        const int w = SpinWidth->value();
        {
            // Silenced so that the half-swapped pair is not looked up: 210×297 passes through
            // 297×297. Setting the height afterwards emits the signal, and the lookup then sees
            // both final values.
            const QSignalBlocker block(SpinWidth);
            SpinWidth->setValue(SpinHeight->value());
        }
        SpinHeight->setValue(w);
    });
}

void DocumentSizeDialog::showNamedSize(int index)
{
    if (index < 0 || index >= int(documentSizes().size()))
        return;
    // A card is drawn wider than tall, a paper taller than wide, as they are usually used;
    // the chosen size keeps the way round the document had.
    QSize mm = documentSizes()[size_t(index)].mm;
    const bool wasLandscape = SpinWidth->value() > SpinHeight->value();
    const bool card = documentSizes()[size_t(index)].paperCode == 256;
    // With 210×297 shown, picking A6 gives 105×148; with 297×210 shown it gives 148×105. The 54×86
    // card becomes 86×54 in both cases.
    if (card || wasLandscape)
        mm.transpose();
    // Both boxes stay silent until the method returns, since the list already stands on the chosen
    // row.
    const QSignalBlocker blockW(SpinWidth);
    const QSignalBlocker blockH(SpinHeight);
    SpinWidth->setValue(mm.width());
    SpinHeight->setValue(mm.height());
}

void DocumentSizeDialog::followTypedSize()
{
    // The name of the size shown, whichever way round; "サイズを指定" for any other.
    const QSize typed(SpinWidth->value(), SpinHeight->value());
    int match = int(documentSizes().size());
    for (size_t i = 0; i < documentSizes().size(); ++i) {
        const QSize mm = documentSizes()[i].mm;
        if (mm == typed || mm.transposed() == typed) {
            match = int(i);
            break;
        }
    }
    ComboSize->setCurrentIndex(match);
}

bool DocumentSizeDialog::Run()
{
    // Must live until exec returns, so it is a named local and not a temporary.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

QSize DocumentSizeDialog::chosenSize() const
{
    return {SpinWidth->value(), SpinHeight->value()};
}

} // namespace designer
