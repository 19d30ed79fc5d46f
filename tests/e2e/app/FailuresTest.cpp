// What the user is told when a fetch brings nothing, and Stop Transfer.

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/CPagoraDoc.h"
#include "document/core/HtmlElement.h"
#include "resources/CommandIds.h"
#include "tests/e2e/app/BrowserHarness.h"
#include "app/CommInstance.h"

namespace {

bool IndexHas(const std::vector<std::string>& lines, const std::string& address)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(address + " ", 0) == 0; });
}

int LoadedImages(CPagoraDoc* doc)
{
    int loaded = 0;
    for (HtmlImage* image = doc ? doc->Page().m_firstImage : nullptr; image; image = image->next)
        if (image->bitmap && image->bitmap->HasBits())
            ++loaded;
    return loaded;
}

QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Shown(const std::vector<std::string>& statuses, const std::string& text)
{
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
}

} // namespace

TEST_F(BrowserOnAccount, NotFoundThroughUlvagentShowsTheLineOfItsErrorFile)
{
    Start();
    LogIn();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    const std::string missing = SiteUrl("/missing.htm");
    OpenRemote(missing);
    WaitUntilIdle();
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join("|").toStdString();
    EXPECT_TRUE(m_messages[0].contains("404")) << m_messages[0].toStdString();
    EXPECT_FALSE(m_messages[0].contains("could not fetch")) << "the second line is shown";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(CacheFile("error.msg"))));
    EXPECT_FALSE(IndexHas(IndexLines(), missing));
    EXPECT_NE(TheApp().currentAddress, missing);
}

TEST_F(BrowserOnAccount, EmptyResultThroughLynxShowsTheLynxEmptyFileMessage)
{
    Start();
    LogIn();
    OpenRemote(SiteUrl("/empty.htm"));
    WaitUntilIdle();
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join("|").toStdString();
    EXPECT_EQ(m_messages[0], "File downloaded is empty! Please check Lynx Program\nin your shell account.");
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/empty.htm")));
}

TEST_F(BrowserOnAccount, StopTransferDuringALongFetchLeavesNoEntryAndTheNextFetchWorks)
{
    Start();
    LogIn();
    const std::string slow = SiteUrl("/slow.htm");
    // Stop once lynx on the host is reading the page.
    StopWhenHostProgramFetches(SiteUrl("/slow.htm"));
    OpenRemote(slow);
    WaitUntilIdle();
    EXPECT_FALSE(m_stopper->isActive()) << "the fetch ended before Stop Transfer";
    EXPECT_FALSE(IndexHas(IndexLines(), slow));
    EXPECT_NE(TheApp().currentAddress, slow);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();

    ExpectShellAgain();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/page2.htm")));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(BrowserOnAccount, StopTransferDuringTheFirstPictureEndsTheRunAndLeavesTheRestUnloaded)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteStoppingAtItsFirstPicture());
    EXPECT_FALSE(TheApp().stopRequested);
    EXPECT_FALSE(TheApp().busy);
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Document Done."), 0);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Downloading 2 of  2 images ... "), 0);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Transfer Aborted !"), 1);
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/img/logo.gif")));
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/img/pic.bmp")));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();

    // The line is usable again: the next page comes.
    ExpectShellAgain();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
}

TEST_F(BrowserOnAccount, StopTransferWorksWithTheTerminalWindowActive)
{
    Start();
    LogIn();
    FwChildFrame* terminal = nullptr;
    for (FwChildFrame* child : m_app->MainWindow()->Children())
        if (child->View()->Document()->Template()->ResourceId() == 4)
            terminal = child;
    ASSERT_NE(terminal, nullptr);
    m_app->MainWindow()->ActivateChild(terminal);
    PumpEventsFor(std::chrono::milliseconds(50));
    ASSERT_EQ(m_app->MainWindow()->ActiveChild(), terminal);

    StopWhenHostProgramFetches(SiteUrl("/slow.htm"));
    OpenRemote(SiteUrl("/slow.htm"));
    WaitUntilIdle();
    EXPECT_FALSE(m_stopper->isActive());
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/slow.htm")));
}

TEST_F(BrowserOnAccount, PreviousToAPageLeftWithPicturesUnloadedLoadsThemThen)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteStoppingAtItsFirstPicture());
    ExpectShellAgain();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Page Two");
    TakeStatuses();

    // Nothing runs when Previous is chosen, so nothing is stopped: the page
    // opened again fetches the pictures it lacks.
    m_app->SendCommand(Cmd::Previous);
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Document Done."), 1);
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/img/logo.gif")));
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/img/pic.bmp")));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(BrowserOnAccount, AFetchBeforeLoginTypesNothingAndSendsTheUserToTheTerminal)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenLineToLogin());
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join("|").toStdString();
    EXPECT_TRUE(m_messages[0].contains("log in")) << m_messages[0].toStdString();
    FwChildFrame* active = m_app->MainWindow()->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->View()->Document()->Template()->ResourceId(), 4) << "the terminal window is brought up";
    EXPECT_FALSE(TheApp().busy);

    // Had the fetch line gone to "login:", the user name would now be taken
    // for its password and the first try lost.
    const std::string answer = AnswerLogin();
    EXPECT_EQ(answer.find("Login incorrect"), std::string::npos) << answer;
    ASSERT_NE(answer.find("$ "), std::string::npos) << answer;

    m_messages.clear();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(BrowserOnAccount, StopTransferWhileAPictureArrivesSaysTransferAborted)
{
    Start(QByteArray(), 960);  // slow enough to stop in the middle of a picture
    ASSERT_NO_FATAL_FAILURE(LogIn());
    StopWhen([this] {
        const std::vector<std::string>& texts = m_statuses->texts;
        return TheComm().IsTransferRunning() &&
               std::find(texts.begin(), texts.end(), "Downloading 1 of  2 images ... ") != texts.end();
    });
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    EXPECT_FALSE(m_stopper->isActive()) << "the picture arrived before Stop Transfer";
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_TRUE(Shown(statuses, "Transfer Aborted !"));
    EXPECT_FALSE(Shown(statuses, "Document Done."));
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/img/logo.gif")));
    EXPECT_FALSE(TheApp().stopRequested);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    ExpectShellAgain();
}

TEST_F(BrowserOnAccount, StopTransferAtTheEndOfFetchingACachedPictureAgainKeepsTheCachedCopy)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(LoadedImages(Doc()), 2);
    const std::vector<std::string> entries = IndexLines();
    const QByteArray logo = ReadFile(CacheFile("logo.gif"));
    ASSERT_FALSE(logo.isEmpty());

    // With the cache off the page and its pictures are fetched again, into
    // their old names. Stop Transfer comes once the first picture is in,
    // while the host's sender is leaving.
    TheApp().settings.useLocalCache = false;
    TakeStatuses();
    StopWhen([this] {
        const std::vector<std::string>& texts = m_statuses->texts;
        const std::vector<std::string>& received = TheComm().ReceivedNames();
        return std::find(texts.begin(), texts.end(), "Downloading 1 of  2 images ... ") != texts.end() &&
               !TheComm().IsTransferRunning() && received.size() == 1 && received[0].ends_with(".gif");
    });
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    EXPECT_FALSE(m_stopper->isActive()) << "the run ended before Stop Transfer";
    EXPECT_TRUE(Shown(TakeStatuses(), "Transfer Aborted !"));
    EXPECT_EQ(IndexLines(), entries);
    EXPECT_EQ(ReadFile(CacheFile("logo.gif")), logo);
    for (const QString& name : QDir(QString::fromStdString(TheApp().CacheDir())).entryList(QDir::Files))
        EXPECT_TRUE(name == "index" || name == "index.htm" || name == "logo.gif" || name == "pic.bmp" ||
                    name == "homepage.htm")
            << name.toStdString() << " left in the cache";

    // The cached copy still serves the page, once it is opened again.
    ExpectShellAgain();
    TheApp().settings.useLocalCache = true;
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Page Two");
    const LineCounts before = Counts();
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    EXPECT_EQ(LoadedImages(Doc()), 2);
    EXPECT_EQ(Counts().up, before.up) << "everything came from the cache";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(BrowserOnAccount, AFailedFetchOfAKnownAddressAgainKeepsTheCachedCopyAndTellsWhy)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    // An earlier visit left a copy of a page the site no longer has.
    const std::string gone = SiteUrl("/missing.htm");
    const QByteArray copy = "<title>The Earlier Copy</title>";
    {
        QFile index(QString::fromStdString(CacheFile("index")));
        ASSERT_TRUE(index.open(QIODevice::Append));
        index.write(QByteArray::fromStdString(gone + " missing.htm\n"));
        QFile page(QString::fromStdString(CacheFile("missing.htm")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(copy);
    }
    TheApp().settings.useLocalCache = false;
    OpenRemote(gone);
    WaitUntilIdle();
    ASSERT_EQ(m_messages.size(), 1) << "the host's answer was taken for the page";
    EXPECT_TRUE(m_messages[0].contains("404")) << m_messages[0].toStdString();
    EXPECT_NE(Title(), "The Earlier Copy");
    EXPECT_EQ(ReadFile(CacheFile("missing.htm")), copy);
    const std::vector<std::string> entries = IndexLines();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), gone + " missing.htm"), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(CacheFile("error.msg"))));
}
