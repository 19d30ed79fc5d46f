#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwView.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/core/LinkResolver.h"
#include "tests/support/NoLinePorts.h"
#include "app/CommInstance.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray DefaultListing()
{
    return ReadAll(qEnvironmentVariable("ULV_SOURCE_DIR") + "/tests/app/core/fixtures/default-ulvane.ini");
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = std::filesystem::current_path();
        qputenv("ULVANE_HOME", m_home.path().toUtf8());
        TheApp() = AppState{};
        WriteNoLinePorts(m_home.path().toStdString());
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            m_messages << text;
            return m_answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxResponder({});
        std::filesystem::current_path(m_before);
        qunsetenv("ULVANE_HOME");
    }

    // Runs the program's start-up; the frame is left open for the test.
    CMainFrame* Start()
    {
        m_app = std::make_unique<CPagoraApp>();
        EXPECT_TRUE(m_app->InitInstance());
        QCoreApplication::processEvents();
        return m_app->MainWindow();
    }
    // Closes the main frame as the user would; true when it went away.
    bool CloseFrame()
    {
        QPointer<CMainFrame> frame = m_app->MainWindow();
        frame->close();
        for (int i = 0; i < 5 && frame; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame.isNull();
    }
    QString HomePath(const QString& name) const { return m_home.path() + "/" + name; }

    QTemporaryDir m_home;
    std::filesystem::path m_before;
    std::unique_ptr<CPagoraApp> m_app;
    QStringList m_messages;
    int m_answer = IDOK;
};


} // namespace

TEST_F(Startup, FreshHomeGetsItsTreeAMaximisedFrameAndTheDefaultListingAtExit)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(QDir(HomePath("home")).exists());
    EXPECT_TRUE(QDir(HomePath("cache")).exists());
    EXPECT_TRUE(QFile::exists(HomePath("home/terminal")));
    EXPECT_EQ(QDir::currentPath(), QDir(HomePath("cache")).canonicalPath());

    EXPECT_TRUE(frame->windowTitle().startsWith("ULVANE")) << frame->windowTitle().toStdString();
    EXPECT_TRUE(frame->isMaximized());
    const auto children = frame->Children();
    ASSERT_EQ(children.size(), 2u);
    FwChildFrame* terminal = nullptr;
    FwChildFrame* page = nullptr;
    for (FwChildFrame* child : children) {
        const int id = child->View()->Document()->Template()->ResourceId();
        (id == 4 ? terminal : page) = child;
    }
    ASSERT_TRUE(terminal && page);
    EXPECT_TRUE(terminal->isMinimized());
    EXPECT_TRUE(page->isMaximized());
    EXPECT_EQ(frame->ActiveChild(), page);
    EXPECT_FALSE(TheApp().terminalActive) << "the page view took over on activation";
    EXPECT_EQ(TheApp().currentAddress, "file://" + (m_home.path() + "/home/homepage.htm").toStdString());
    EXPECT_EQ(frame->CurrentLayout(), FrameServices::ToolbarLayout::PageView);

    // For a person to look at: the window as it comes up.
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    frame->resize(1024, 700);
    frame->grab().save(artifacts + "/main-window-startup.png");

    // The homepage was missing: an empty page from the cache stands in for it.
    EXPECT_EQ(ReadAll(HomePath("cache/homepage.htm")), "\n");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();

    ASSERT_TRUE(CloseFrame());
    EXPECT_TRUE(m_messages.isEmpty()) << "no carrier, no question";
    EXPECT_EQ(ReadAll(HomePath("home/ulvane.ini")).toStdString(), DefaultListing().toStdString());
}

TEST_F(Startup, ToolbarLayoutsAreAsTabled)
{
    using L = FrameServices::ToolbarLayout;
    CMainFrame* frame = Start();
    const std::vector<int> page = {Cmd::HomePage, Cmd::Previous, Cmd::Next, Cmd::Reload, 0,
                                   Cmd::OpenRemote, Cmd::HotSite, 0, 0, 0, Cmd::StopTransfer, 0,
                                   Cmd::NextWindow, 0, Cmd::PhoneBook, Cmd::ManualDial, 0, FwCmd::HelpIndex};
    EXPECT_EQ(frame->ToolbarIds(), page);
    EXPECT_TRUE(frame->AddressList()->isVisibleTo(frame));
    EXPECT_EQ(frame->AddressList()->width(), 262);

    frame->ShowToolbarLayout(L::TerminalView);
    const std::vector<int> terminal = {Cmd::ComPortSetup, 0, 0, Cmd::TerminalPhoneBook, Cmd::ManualDial,
                                       Cmd::HangUp, 0, 0, Cmd::Download, Cmd::Upload, 0, 0,
                                       Cmd::NextWindow, 0, 0, FwCmd::HelpIndex};
    EXPECT_EQ(frame->ToolbarIds(), terminal);
    EXPECT_FALSE(frame->AddressList()->isVisibleTo(frame));

    frame->ShowToolbarLayout(L::PhoneBookView);
    const std::vector<int> phoneBook = {Cmd::PhoneBookDial, 0, 0, Cmd::PhoneBookModify, 0, 0,
                                        Cmd::PhoneBookSave, 0, 0, FwCmd::HelpIndex};
    EXPECT_EQ(frame->ToolbarIds(), phoneBook);
    EXPECT_FALSE(frame->AddressList()->isVisibleTo(frame)) << "the phone book leaves the list as it was";

    frame->ShowToolbarLayout(L::StartUp);
    const std::vector<int> startUp = {Cmd::HomePage, Cmd::Previous, Cmd::Next, 0, FwCmd::FileOpen,
                                      Cmd::OpenRemote, Cmd::HotSite, 0, 0, 0, Cmd::StopTransfer, 0, 0, 0,
                                      FwCmd::FilePrint, FwCmd::AppAbout};
    EXPECT_EQ(frame->ToolbarIds(), startUp);
    EXPECT_TRUE(frame->AddressList()->isVisibleTo(frame));
    ASSERT_TRUE(CloseFrame());
}

TEST_F(Startup, AddressListSelectsAddsRemovesAndClears)
{
    CMainFrame* frame = Start();
    QComboBox* list = frame->AddressList();
    frame->ClearAddressList();
    frame->AddAddressTitle("Alpha");
    frame->AddAddressTitle("Beta");
    frame->AddAddressTitle("Alpha");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), "Alpha");
    EXPECT_EQ(frame->SelectedIndex(), 0);
    frame->AddAddressTitle("alpha");
    EXPECT_EQ(list->count(), 3) << "titles match exactly";
    frame->RemoveAddressTitle("Alpha");
    EXPECT_EQ(list->count(), 2);
    frame->RemoveAddressTitle("Gamma");
    EXPECT_EQ(list->count(), 2);
    frame->ClearAddressList();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(frame->SelectedIndex(), 0);
    ASSERT_TRUE(CloseFrame());
}

TEST_F(Startup, TheWindowMenuFindsTheMinimisedTerminal)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    QMenu* window = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->text() == "&Window")
            window = top->menu();
    ASSERT_NE(window, nullptr);
    window->popup(QPoint(0, 0));
    window->hide();
    QAction* terminalItem = nullptr;
    QStringList items;
    for (QAction* action : window->actions()) {
        if (action->text().startsWith("&1 ") || action->text().startsWith("&2 "))
            items << action->text();
        if (action->text() == "&1 terminal")
            terminalItem = action;
    }
    ASSERT_NE(terminalItem, nullptr) << items.join("|").toStdString();
    EXPECT_EQ(items.size(), 2) << items.join("|").toStdString();

    terminalItem->trigger();
    FwChildFrame* active = frame->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->View()->Document()->Template()->ResourceId(), 4);
    EXPECT_FALSE(active->isMinimized());
    EXPECT_TRUE(TheApp().terminalActive);
    ASSERT_TRUE(CloseFrame());
}

TEST_F(Startup, SavingOffChangesOnlyTheLineAfterItsHeader)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    QByteArray edited = DefaultListing();
    edited.replace("redial 10", "redial 7");
    edited.replace("[Save Settings on Exit]\nyes\n", "[Save Settings on Exit]\nno\n");
    edited += "# a comment the program does not know\n";
    WriteAll(HomePath("home/ulvane.ini"), edited);

    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(TheApp().settings.saveSettingsOnExit);
    EXPECT_EQ(TheApp().settings.redialCount, 7);
    ASSERT_TRUE(CloseFrame());
    EXPECT_EQ(ReadAll(HomePath("home/ulvane.ini")).toStdString(), edited.toStdString());
}

TEST_F(Startup, ConfiguredHomepageInHomeIsOpened)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    WriteAll(HomePath("home/homepage.htm"), "<title>Home</title>hello");
    CMainFrame* frame = Start();
    FwDocument* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QFileInfo(doc->PathName()).canonicalFilePath(),
              QFileInfo(HomePath("home/homepage.htm")).canonicalFilePath());
    EXPECT_FALSE(QFile::exists(HomePath("cache/homepage.htm")));
    ASSERT_TRUE(CloseFrame());
}

TEST_F(Startup, HomepageGivenAsARelativePathIsAFileBelowHomeWithLocalLinks)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home/sub")));
    ASSERT_TRUE(QDir().mkpath(HomePath("cache/sub")));
    QByteArray ini = DefaultListing();
    ini.replace("[Homepage]\nhomepage.htm\n", "[Homepage]\nsub/h.htm\n");
    WriteAll(HomePath("home/ulvane.ini"), ini);
    WriteAll(HomePath("home/sub/h.htm"), "<title>Sub Home</title><a href=\"next.htm\">next</a>");
    WriteAll(HomePath("cache/sub/h.htm"), "<title>Not This</title>");

    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    FwDocument* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QFileInfo(doc->PathName()).canonicalFilePath().toStdString(),
              QFileInfo(HomePath("home/sub/h.htm")).canonicalFilePath().toStdString());
    const std::string address = TheApp().currentAddress;
    EXPECT_EQ(address, "file://" + HomePath("home/sub/h.htm").toStdString());
    EXPECT_TRUE(IsLocalAddress(ResolveLink("next.htm", address))) << ResolveLink("next.htm", address);
    EXPECT_EQ(TheApp().settings.homepageFile, "sub/h.htm") << "the setting itself is kept as written";
    ASSERT_TRUE(CloseFrame());
}

TEST_F(Startup, CleanCacheOnExitEmptiesTheCacheWhenTheSettingsAreWritten)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    ASSERT_TRUE(QDir().mkpath(HomePath("cache")));
    QByteArray ini = DefaultListing();
    ini.replace("[Clean cache on exit]\nno\n", "[Clean cache on exit]\nyes\n");
    WriteAll(HomePath("home/ulvane.ini"), ini);
    WriteAll(HomePath("cache/html1.htm"), "<title>x</title>");
    WriteAll(HomePath("cache/index"), "http://h/a.htm html1.htm\n");

    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(TheApp().settings.cleanCacheOnExit);
    ASSERT_TRUE(CloseFrame());
    EXPECT_FALSE(QFile::exists(HomePath("cache/html1.htm")));
    EXPECT_FALSE(QFile::exists(HomePath("cache/index")));
    // Read values come back lower-cased, face names included.
    ini.replace("\"Times New Roman\"", "\"times new roman\"").replace("\"Terminal\"", "\"terminal\"");
    EXPECT_EQ(ReadAll(HomePath("home/ulvane.ini")).toStdString(), ini.toStdString());
}

TEST_F(Startup, HangUpQuestionOnlyWithCarrierAndCancelKeepsRunning)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    WriteAll(HomePath("home/ports"), "com2 exec:cat\n");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    TheComm().SetPortNumber(2);
    ASSERT_NE(TheComm().SetPortOpen(1), 0);
    ASSERT_NE(TheComm().IsCarrierDetected(), 0);

    m_answer = IDCANCEL;
    QPointer<CMainFrame> alive = frame;
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_messages, QStringList{"Hang up on exit?"});
    ASSERT_FALSE(alive.isNull()) << "Cancel keeps the program running";
    EXPECT_EQ(frame->Children().size(), 2u) << "nothing was closed";
    EXPECT_FALSE(QFile::exists(HomePath("home/ulvane.ini")));

    m_answer = IDYES;
    m_messages.clear();
    ASSERT_TRUE(CloseFrame());
    EXPECT_EQ(m_messages, QStringList{"Hang up on exit?"});
    EXPECT_EQ(TheComm().IsPortOpen(), 0) << "Yes hangs up";
    EXPECT_TRUE(QFile::exists(HomePath("home/ulvane.ini")));
}

TEST_F(Startup, HomeTooLongForItsPathsIsRefusedBeforeAnythingIsCreated)
{
    const QString deep = m_home.path() + "/" + QString(130, 'h');
    qputenv("ULVANE_HOME", deep.toUtf8());
    m_app = std::make_unique<CPagoraApp>();
    EXPECT_FALSE(m_app->InitInstance());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(deep)) << m_messages[0].toStdString();
    EXPECT_FALSE(QDir(deep).exists()) << "never created under a cut name either";
    EXPECT_FALSE(QDir(deep.left(127)).exists());
    EXPECT_EQ(m_app->MainWindow(), nullptr);
}
