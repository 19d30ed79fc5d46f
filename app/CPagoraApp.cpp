#include "app/CPagoraApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>

#include "app/AppMenus.h"
#include "app/CHtmlChildWnd.h"
#include "app/CMainFrame.h"
#include "app/CommCommands.h"
#include "app/EditorCommands.h"
#include "app/HotListCommands.h"
#include "app/OptionCommands.h"
#include "app/PageCommands.h"
#include "app/RoomContexts.h"
#include "app/SettingsLifecycle.h"
#include "app/core/AppState.h"
#include "browse/BrowseSetup.h"
#include "browse/ImageMaps.h"
#include "comm/CCommDoc.h"
#include "comm/CMyCommView.h"
#include "comm/CPhBookDoc.h"
#include "comm/CPhBookView.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/ProjectIcons.h"
#include "app/CommInstance.h"

namespace {

const char* const kMainFrameString = "ULVANE\nPagora\nPagora Document\n\n\nPagora.Document\nPagora Document";
const char* const kPageTemplateString = "\nHTML_Doc\nHTML Document\nHTML Document (*.htm)\n.htm";
const char* const kTerminalTemplateString = "\nTerminal\nUlvane Terminal\n";
const char* const kPhoneBookTemplateString = "\nPhonebook\nUlvane Phone Book\n";

// The phone book opens at the top left of the MDI area, never larger than 780 by 370.
class PhoneBookTemplate final : public FwDocTemplate {
public:
    using FwDocTemplate::FwDocTemplate;

protected:
    void OnFrameOpened(FwChildFrame* frame) override
    {
        frame->move(0, 0);
        frame->resize(std::min(780, frame->width()), std::min(370, frame->height()));
    }
};

} // namespace

CPagoraApp* PagoraApp()
{
    return static_cast<CPagoraApp*>(FwApp());
}

CPagoraApp::CPagoraApp() = default;

CPagoraApp::~CPagoraApp()
{
    InstallTheComm(nullptr);
    m_comm.reset();
}

CMainFrame* CPagoraApp::MainWindow() const
{
    return static_cast<CMainFrame*>(MainFrame());
}

void CPagoraApp::RegisterTemplates()
{
    AddDocTemplate(std::make_unique<FwDocTemplate>(
        3, kPageTemplateString,
        FwDocTemplate::Factories{[this] { return new CPagoraDoc(DocumentContextOf(TheApp(), m_pageWindow)); },
                                 [] { return new CHtmlChildWnd; },
                                 [this] { return new CPagoraView(DisplayContextOf(TheApp(), m_pageWindow)); }}));
    AddDocTemplate(std::make_unique<PhoneBookTemplate>(
        5, kPhoneBookTemplateString,
        FwDocTemplate::Factories{[this] { return new CPhBookDoc(CommContextOf(TheApp(), Comm())); },
                                 [] { return new FwChildFrame; },
                                 [this] { return new CPhBookView(CommContextOf(TheApp(), Comm())); }}));
    AddDocTemplate(std::make_unique<FwDocTemplate>(
        4, kTerminalTemplateString,
        FwDocTemplate::Factories{[this] { return new CCommDoc(CommContextOf(TheApp(), Comm())); },
                                 [] { return new FwChildFrame; },
                                 [this] { return new CMyCommView(CommContextOf(TheApp(), Comm())); }}));
}

bool CPagoraApp::InitInstance()
{
    // Dialogs on light grey with black text.
    qApp->setStyleSheet("QDialog { background-color: rgb(192, 192, 192); color: black; }");
    // Only boxes carry the bare name: the platform would add a display name
    // to every caption, the main frame's included.
    SetMessageBoxTitle(QString(kMainFrameString).section('\n', 0, 0));
    qApp->setWindowIcon(ProgramIcon());

    std::string firstStartNote;
    if (!CheckHomeBeforeStart(firstStartNote))
        return false;

    // The comm object lives from here to the end of the run.
    m_comm = std::make_unique<CommObject>();
    InstallTheComm(m_comm.get());
    RegisterTemplates();

    auto* frame = new CMainFrame; // finds the home directory and reads the settings
    if (!frame->Create()) {
        delete frame;
        return false;
    }
    SetMainFrame(frame);
    frame->RegisterMenu(0, BuildFrameMenu);
    frame->RegisterMenu(3, BuildPageMenu);
    frame->RegisterMenu(4, BuildTerminalMenu);
    frame->RegisterMenu(5, BuildPhoneBookMenu);
    RegisterOptionCommands(*this);
    RegisterCommCommands(*this);
    RegisterEditorCommands(*this);
    RegisterWindowCommands(*this, *frame);
    RegisterPageCommands(*this, *frame);
    RegisterHotListCommands(*this);
    m_hotList = LinkMenuHotList();
    const BrowseContext browse = BrowseContextOf(TheApp(), RetrievalContextOf(TheApp(), Comm(), m_fileHandOver),
                                                 m_imageMapSteps, &m_hotList);
    m_fileHandOver = BrowsingHandOver(browse, m_pageWindow.reopenAddress);
    m_imageMapSteps = ImageMapStepsFor(browse.retrieval);
    InstallBrowsing(*this, m_pageWindow.view, m_pageWindow.reopenAddress, browse);
    OnCommand(FwCmd::FileNew, [this] { OpenHomePage(); });

    // The MDI area activates a child of its own choosing when it is first shown;
    // showing the frame before the children are opened keeps the page active.
    frame->showMaximized();

    SetShowCommand(Show::Minimized);
    OpenTerminalDocument();
    if (FwChildFrame* child = frame->ActiveChild())
        child->showMinimized();

    SetShowCommand(Show::Maximized);
    OpenHomePage();
    if (FwChildFrame* child = frame->ActiveChild())
        child->showMaximized();

    frame->showMaximized();
    if (!firstStartNote.empty()) {
        // Once the window is up: the first start says where the files went.
        const QString note = QString::fromStdString(firstStartNote);
        QTimer::singleShot(0, frame, [note] { FwMessageBox(note); });
    }
    frame->update();

    m_handCursor = QCursor(Qt::PointingHandCursor);
    return true;
}

void CPagoraApp::OpenTerminalDocument()
{
    FwDocTemplate* tmpl = TemplateAt(kTerminalTemplate);
    if (!tmpl) {
        FwMessageBox("Failed to create empty document.");
        return;
    }
    const QString path = QString::fromStdString(TheApp().HomeFile("terminal"));
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly)) {
        tmpl->OpenDocumentFile(QString());
        return;
    }
    file.close();
    tmpl->OpenDocumentFile(path);
}

FwDocument* CPagoraApp::OpenPageFile(const QString& path)
{
    return TemplateAt(kPageTemplate)->OpenDocumentFile(path, true);
}

void CPagoraApp::OpenHomePage()
{
    if (!TemplateAt(kPageTemplate)) {
        FwMessageBox("Failed to create empty document.");
        return;
    }
    AppState& app = TheApp();
    FwDocument* remembered = reinterpret_cast<FwDocument*>(app.currentDocument);

    const std::string homepage = app.UserFile(app.settings.homepageFile);
    app.currentAddress = "file://" + homepage;
    if (app.currentAddress.size() > 255)
        app.currentAddress.resize(255);

    FwDocument* opened = OpenPageFile(QFileInfo(QString::fromStdString(homepage)).absoluteFilePath());
    if (!opened) {
        // An empty page from the cache directory stands in for a missing homepage.
        QFile fallback("homepage.htm");
        if (!fallback.exists() && fallback.open(QIODevice::WriteOnly)) {
            fallback.write("\n");
            fallback.close();
        }
        const QString full = QFileInfo(fallback).absoluteFilePath();
        if (full.isEmpty()) {
            FwMessageBox("Couldn't find homepage.  Program exits.");
            QTimer::singleShot(0, MainFrame(), [] { FwApp()->MainFrame()->close(); });
            return;
        }
        opened = OpenPageFile(full);
    }
    if (opened && remembered && opened != remembered)
        remembered->OnCloseDocument();
}
