#pragma once

#include "model/model.h"
#include "model/tformdata.h"
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/qtprinter.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class TForm1;
class TFormList;
class TFormPaper;
class TFormPreView;
class TFormNavi;
class TFormVer;
class QMdiSubWindow;

// The start-up orchestrator: makes every window in a fixed order, wires them together and
// runs the start-up sequence. It is never shown.
class TForm99
{
public:
    // Windows that are given are used instead of the desktop's dialogs and printer (tests).
    TForm99(platform::Dialogs* dialogs = nullptr, platform::Printer* printer = nullptr);
    ~TForm99();

    // Initialises every window, shows the frame and opens the file named on the command line.
    void start(const QStringList& arguments);

    Model model;
    platform::Dialogs& dialogs() { return *m_dialogs; }
    TFormData& data() { return *m_data; }
    TForm1* Form1 = nullptr;
    TFormList* FormList = nullptr;
    TFormPaper* FormPaper = nullptr;
    TFormVer* FormVer = nullptr;
    TFormPreView* FormPreView = nullptr;
    TFormNavi* FormNavi = nullptr;
    QMdiSubWindow* listWindow = nullptr;
    QMdiSubWindow* paperWindow = nullptr;

private:
    void wire();

    std::unique_ptr<platform::QtDialogs> m_ownDialogs;
    std::unique_ptr<platform::QtPrinter> m_ownPrinter;
    platform::Dialogs* m_dialogs = nullptr;
    platform::Printer* m_printer = nullptr;
    std::unique_ptr<TFormData> m_data;
    TFormData::Following m_rosterShape;
    std::unique_ptr<TForm1> m_frame;
};
