#pragma once

#include <QDialog>
#include <QSize>
#include <vector>

class QComboBox;
class QSpinBox;

namespace designer {

// A document size the user can pick by name, in whole millimetres as the file keeps them, with
// the Windows paper code a printer knows it by (256 for a size without one).
struct DocumentSize
{
    const char* name;
    QSize mm; // portrait
    int paperCode;
};
const std::vector<DocumentSize>& documentSizes();

// The paper code and orientation (1 portrait, 2 landscape) of a size: a named paper's code
// when the size is one turned either way, else 256.
std::pair<int, int> paperCodeFor(QSize mm);

// "書類の大きさ": the document as a card, a postcard or any paper, independent of the printer's
// paper: a named size or one typed in millimetres, either way round.
class DocumentSizeDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentSizeDialog(QSize current, QWidget* parent = nullptr);
    // Shows the dialog modally; true only when it was closed with OK.
    bool Run();
    QSize chosenSize() const;

    QComboBox* ComboSize = nullptr;
    QSpinBox* SpinWidth = nullptr;
    QSpinBox* SpinHeight = nullptr;

private:
    void showNamedSize(int index);
    void followTypedSize();
};

} // namespace designer
