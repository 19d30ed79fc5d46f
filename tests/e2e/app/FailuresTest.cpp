// What the user is told when a fetch brings nothing, and Stop Transfer.

#include <QFile>
#include <QTimer>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwView.h"
#include "resources/CommandIds.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

bool IndexHas(const std::vector<std::string>& lines, const std::string& address)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(address + " ", 0) == 0; });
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
    ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
    EXPECT_TRUE(messages_[0].contains("404")) << messages_[0].toStdString();
    EXPECT_FALSE(messages_[0].contains("could not fetch")) << "the second line is shown";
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
    ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
    EXPECT_EQ(messages_[0], "File downloaded is empty! Please check Lynx Program\nin your shell account.");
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
    EXPECT_FALSE(stopper_->isActive()) << "the fetch ended before Stop Transfer";
    EXPECT_FALSE(IndexHas(IndexLines(), slow));
    EXPECT_NE(TheApp().currentAddress, slow);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

    ExpectShellAgain();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/page2.htm")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}

TEST_F(BrowserOnAccount, StopTransferDuringTheFirstPictureEndsTheRunAndLeavesTheRestUnloaded)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheSiteStoppingAtItsFirstPicture());
    EXPECT_FALSE(TheApp().stopRequested);
    EXPECT_FALSE(TheApp().busy);
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Document Done."), 0);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Downloading 2 of  2 images ... "), 0);
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/img/logo.gif")));
    EXPECT_FALSE(IndexHas(IndexLines(), SiteUrl("/img/pic.bmp")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();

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
    for (FwChildFrame* child : app_->Frame()->Children())
        if (child->View()->Document()->Template()->ResourceId() == 4)
            terminal = child;
    ASSERT_NE(terminal, nullptr);
    app_->Frame()->ActivateChild(terminal);
    PumpEventsFor(std::chrono::milliseconds(50));
    ASSERT_EQ(app_->Frame()->ActiveChild(), terminal);

    StopWhenHostProgramFetches(SiteUrl("/slow.htm"));
    OpenRemote(SiteUrl("/slow.htm"));
    WaitUntilIdle();
    EXPECT_FALSE(stopper_->isActive());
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
    app_->SendCommand(Cmd::Previous);
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    const std::vector<std::string> statuses = TakeStatuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Document Done."), 1);
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/img/logo.gif")));
    EXPECT_TRUE(IndexHas(IndexLines(), SiteUrl("/img/pic.bmp")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}

TEST_F(BrowserOnAccount, AFetchBeforeLoginTypesNothingAndSendsTheUserToTheTerminal)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenLineToLogin());
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
    EXPECT_TRUE(messages_[0].contains("log in")) << messages_[0].toStdString();
    FwChildFrame* active = app_->Frame()->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->View()->Document()->Template()->ResourceId(), 4) << "the terminal window is brought up";
    EXPECT_FALSE(TheApp().busy);

    // Had the fetch line gone to "login:", the user name would now be taken
    // for its password and the first try lost.
    const std::string answer = AnswerLogin();
    EXPECT_EQ(answer.find("Login incorrect"), std::string::npos) << answer;
    ASSERT_NE(answer.find("$ "), std::string::npos) << answer;

    messages_.clear();
    OpenRemote(SiteUrl("/page2.htm"));
    WaitUntilIdle();
    EXPECT_EQ(Title(), "Page Two");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
}
