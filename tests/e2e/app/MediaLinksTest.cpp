// Links to files that are not pages: sounds, pictures for a viewer, and the
// "saved as" message for anything else.

#include "app/CPagoraApp.h"
#include "retrieval/FileHandOver.h"
#include "tests/e2e/app/BrowserHarness.h"

TEST_F(BrowserOnAccount, MediaLinksGoToTheSoundPlayerAViewerOrTheSavedAsMessage)
{
    Start();
    LogIn();
    std::vector<std::string> played, run;
    FileHandOver& handOver = TheFileHandOver();
    handOver.playSound = [&](const std::string& file) { played.push_back(file); };
    handOver.runProgram = [&](const std::string& program, const std::string& file) {
        run.push_back(program + " " + file);
    };
    OpenRemote(SiteUrl("/media.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Media Links");

    ClickLink("sound.wav");
    WaitUntilIdle();
    EXPECT_EQ(played, std::vector<std::string>{"sound.wav"});

    ClickLink("img/logo.gif");
    WaitUntilIdle();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0].toStdString(), SiteUrl("/img/logo.gif") + " has been downloaded and saved as " +
                                              TheApp().homeDir + "/cache/logo.gif");

    TheApp().settings.mediaPrograms = {{".bmp", "viewer -q"}};
    ClickLink("img/pic.bmp");
    WaitUntilIdle();
    EXPECT_EQ(run, std::vector<std::string>{"viewer -q pic.bmp"});
    EXPECT_EQ(Title(), "Media Links") << "the page stays";

    // An opened address whose file has a viewer: from the cache, straight to it.
    TheApp().settings.mediaPrograms = {{".gif", "xv"}};
    OpenRemote(SiteUrl("/img/logo.gif"));
    WaitUntilIdle();
    EXPECT_EQ(run.back(), "xv logo.gif");
    EXPECT_EQ(messages_.size(), 1);
}
