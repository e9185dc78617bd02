#include "platform/fakeprinter.h"

namespace platform {

void FakePrinter::setPaper(int paperCode, int orientationCode)
{
    paper = paperCode;
    if ((orientationCode == 1 || orientationCode == 2) && orientationCode != orientation) {
        orientation = orientationCode;
        sheet.transpose();
        offset = QPoint(offset.y(), offset.x());
    }
}

bool FakePrinter::pageSetupDialog(QWidget* parent)
{
    ++pageSetupCount;
    pageSetupParent = parent;
    return onPageSetup ? onPageSetup(*this) : false;
}

} // namespace platform
