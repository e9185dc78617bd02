/*
 * Creates the data object, the frame and the other windows, then joins them with callbacks. The
 * constructor builds everything in order of dependency and ends with wire(), which fills the hooks
 * through which the data, the frame, the roster, the designer and the navigator call one another.
 * start() comes afterwards: it initialises the windows, shows and tiles the frame, and then loads
 * the file named in the arguments or, if there is none, may open the navigator.
 */
#include "app/tform99.h"

#include "app/tform1.h"
#include "app/tformver.h"
#include "designer/tformpaper.h"
#include "navigator/tformnavi.h"
#include "platform/widgets/modalguard.h"
#include "printing/tformpreview.h"
#include "roster/tformcellset.h"
#include "roster/tformhelp.h"
#include "roster/tformlist.h"
#include "roster/tformlistpic.h"
#include "roster/tformnew.h"
#include "widgets/tformfontname.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>

// A null argument makes this object create and own the Qt version; an object passed in stays the
// caller's and must live as long as the windows that use it.
TForm99::TForm99(platform::Dialogs* dialogs, platform::Printer* printer)
{
    if (!dialogs) {
        m_ownDialogs = std::make_unique<platform::QtDialogs>();
        dialogs = m_ownDialogs.get();
    }
    if (!printer) {
        m_ownPrinter = std::make_unique<platform::QtPrinter>();
        printer = m_ownPrinter.get();
    }
    m_dialogs = dialogs;
    m_printer = printer;
    // Made before the frame and the windows, which take a reference to it.
    m_data = std::make_unique<TFormData>(model, *m_dialogs);

    // The frame first, so it is the main window; then the roster and the document.
    m_frame = std::make_unique<TForm1>(*m_data, *m_dialogs);
    Form1 = m_frame.get();
    // The frame did not exist when the dialogs were made, so their parent is set now. Dialogs
    // passed in by the caller are left as they are.
    if (m_ownDialogs)
        m_ownDialogs->setParent(Form1);
    FormList = new TFormList(model, *m_data, *m_dialogs);
    FormPaper = new TFormPaper(model, *m_data, *m_dialogs, *m_printer);
    listWindow = Form1->addChild(FormList, QStringLiteral("名簿"), FormList->menus());
    paperWindow = Form1->addChild(FormPaper, QStringLiteral("書類"), FormPaper->menus());
    Form1->setRosterWindow(listWindow);
    Form1->setDocumentWindow(paperWindow);
    FormVer = new TFormVer(Form1);
    FormPreView = new TFormPreView(model, *m_data, *m_dialogs, *m_printer, Form1);
    FormNavi = new TFormNavi(*m_data, *m_dialogs, Form1);
    platform::ModalGuard::setGuardedWidget(FormPaper);
    // Last, because the hooks copy the window pointers assigned above.
    wire();
}

TForm99::~TForm99()
{
    // The destructor body runs before the members are destroyed, so the guard lets go of the
    // designer while it still exists.
    platform::ModalGuard::setGuardedWidget(nullptr);
}

void TForm99::wire()
{
    // The lambdas copy these pointers, so the windows must already exist here, and no hook may be
    // called once its window is gone.
    TFormList* list = FormList;
    TFormPaper* paper = FormPaper;
    TForm1* frame = Form1;
    QMdiSubWindow* listSub = listWindow;
    QMdiSubWindow* paperSub = paperWindow;

    TFormData::Hooks& h = m_data->hooks;
    h.headerRowHeight = [list] { return list->headerRowHeight(); };
    h.resetRosterSelection = [list] { list->SyokiFileData(); };
    h.hideCellEditor = [list] { list->grid()->HideMemoN(); };
    h.refreshRoster = [list] { list->refresh(); };
    TFormPreView* preview = FormPreView;
    h.refreshPreviewPaper = [preview] { preview->SetPageSize(); };
    h.startDesigner = [paper] { paper->StartForm(); };
    h.rebuildDesignerPage = [paper] { paper->RebuildPage(); };
    h.showDesigner = [paper, paperSub] {
        if (paperSub->isMinimized())
            paperSub->showNormal();
        paper->ShowAfterRead();
    };

    // The designer's browse boxes list the roster's item names and rows.
    m_rosterShape = m_data->follow([paper](TFormData::Change what) {
        // Other kinds of change are ignored here.
        if (what == TFormData::Change::RosterShape)
            paper->rosterShapeChanged();
    });

    h.fileStateChanged = [frame] { frame->updateCaption(); };
    // An undo or redo shows the window its edit was made in.
    paper->hooks.bringToFront = [frame, paperSub] {
        if (paperSub->isMinimized())
            paperSub->showNormal();
        // Activating the sub-window also makes the frame switch the menu bar to that child's
        // menus.
        frame->mdiArea()->setActiveSubWindow(paperSub);
    };

    TFormList::Hooks l;
    l.bringToFront = [frame, listSub] {
        if (listSub->isMinimized())
            listSub->showNormal();
        frame->mdiArea()->setActiveSubWindow(listSub);
    };
    l.repaintPaper = [paper] { paper->SrcImageP(false); };
    l.newPaper = [paper] { paper->NewPaper(); };
    l.startPreView = [preview] { preview->StartPreView(); };
    list->setHooks(std::move(l));

    TFormNavi* navi = FormNavi;
    TForm1::Hooks f;
    // The save question has been answered by the time this runs, since TForm1::NaviClick asks it
    // first.
    f.showNavigator = [navi, list] {
        navi->StartForm();
        navi->ShowModal();
        list->grid()->HideMemoN();
    };
    f.fileNew = [paper] { paper->FileNewItemClick(); };
    f.showAbout = [this] { FormVer->showCentred(); };
    // Handing over the set also makes the new file, about and navigator commands visible, hidden
    // since the frame was built.
    frame->setHooks(std::move(f));
    TFormNavi::Hooks& n = navi->hooks;
    n.resetRosterSelection = [list] { list->SyokiFileData(); };
    n.refreshRoster = [list] { list->grid()->SrcImageP(false); };
    // When tileSideBySide follows before the frame has its new size, the frame tiles once more on
    // the resize.
    n.maximizeFrame = [frame] { frame->maximize(); };
    n.tileSideBySide = [frame] { frame->TileSideBySide(); };
    n.stepRow = [paper](int step) { paper->stepRow(step); };
    n.showGuide = [frame](const QString& page) { frame->showGuide(page); };

    // A reference to the set that already holds bringToFront; assigning a whole new set here would
    // lose it.
    TFormPaper::Hooks& p = paper->hooks;
    p.rosterFileNew = [list] { list->commands()->FileNew(0); };
    p.newRosterDialog = [list] { return list->commands()->askNewSize(); };
    p.fontPicker = [list] { return list->fontPicker(); };
}

void TForm99::start(const QStringList& arguments)
{
    m_data->SyokiForm();
    FormVer->SyokiForm();
    FormPreView->SyokiForm();
    FormList->formNew()->SyokiForm();
    FormPaper->SyokiForm();
    FormList->SyokiForm();
    FormList->fontPicker()->SyokiForm();
    FormList->formCellSet()->SyokiForm();
    FormList->formListPic()->SyokiForm();
    FormList->formHelp()->SyokiForm();
    // The frame gets its size, position and caption before it is shown.
    Form1->SyokiForm();
    Form1->show();
    // The two children side by side, the roster on the left, as a first view; tiled once the
    // shown frame has its final size, so that the children fit the area.
    QCoreApplication::processEvents();
    Form1->TileSideBySide();

    FormNavi->SyokiForm();

    const QString file = TForm1::FCommand(arguments);
    // Arguments of the program and "a.tvd" load a.tvd and leave the navigator closed. With the
    // program alone, the navigator's check box decides whether it opens.
    if (!file.isEmpty())
        m_data->FileLoadAll(file);
    else if (FormNavi->CheckBoxNavi->isChecked())
        FormNavi->ShowModal();
}
