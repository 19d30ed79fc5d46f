// A fetch's progress in the status bar of the real program, over a
// throttled line to the simulated account.

#include "app/CPagoraApp.h"
#include "tests/e2e/app/BrowserHarness.h"

TEST_F(BrowserOnAccount, AFetchShowsBytesOfTheAnnouncedSizeAndTheRateInTheStatusBar)
{
    Start(QByteArray(), 8000);
    LogIn();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    TheApp().settings.loadInlineImages = false;
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    TakeStatuses();
    ClickLink("big.htm");
    WaitUntilIdle();
    ASSERT_EQ(Title(), "A 20 KB Page");
    std::vector<std::string> progress;
    for (const std::string& text : TakeStatuses())
        if (text.rfind("Received ", 0) == 0)
            progress.push_back(text);
    ASSERT_GE(progress.size(), 2u) << "20 KB at 8000 bytes/s take more than two half seconds";
    for (const std::string& text : progress)
        EXPECT_NE(text.find(" of 20,480 bytes ("), std::string::npos) << text;
    EXPECT_EQ(progress.front().find("bytes/s"), std::string::npos) << progress.front();
    EXPECT_NE(progress.back().find(" bytes/s"), std::string::npos) << progress.back();
    // The last one is the end: the status bar never stays at a count the file went past.
    EXPECT_EQ(progress.back().rfind("Received 20,480 of 20,480 bytes (100%), ", 0), 0u) << progress.back();
}
