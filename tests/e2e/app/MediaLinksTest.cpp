// Links to files that are not pages: sounds, pictures for a viewer, and the
// "saved as" message for anything else; local files that are not pages. (A
// picture without a viewer opens as a page of its own: PicturesTest.)

#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <memory>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "retrieval/FileHandOver.h"
#include "tests/e2e/app/BrowserHarness.h"

TEST_F(BrowserOnAccount, MediaLinksGoToTheSoundPlayerAViewerOrTheSavedAsMessage)
{
    Start();
    LogIn();
    std::vector<std::string> played, run;
    FileHandOver& handOver = m_app->HandOver();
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

    ClickLink("notes.zip");
    WaitUntilIdle();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0].toStdString(), SiteUrl("/notes.zip") + " has been downloaded and saved as " +
                                              TheApp().homeDir + "/cache/notes.zip");

    TheApp().settings.mediaPrograms = {{".bmp", "viewer -q"}};
    ClickLink("img/pic.bmp");
    WaitUntilIdle();
    EXPECT_EQ(run, std::vector<std::string>{"viewer -q pic.bmp"});
    EXPECT_EQ(Title(), "Media Links") << "the page stays";

    // An opened address whose file has a viewer: fetched, then straight to it.
    TheApp().settings.mediaPrograms = {{".gif", "xv"}};
    OpenRemote(SiteUrl("/img/logo.gif"));
    WaitUntilIdle();
    EXPECT_EQ(run.back(), "xv logo.gif");
    EXPECT_EQ(m_messages.size(), 1);
}

// Links to local files: nothing is downloaded, and what is not a regular file
// is never read, whatever its name says.
TEST_F(BrowserOnAccount, LocalLinksToWhatIsNotAPageAreNeitherReadNorCalledDownloaded)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("home")));
    ASSERT_EQ(::mkfifo(HomePath("home/pipe.htm").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", HomePath("home/zero.htm")));
    QFile notes(HomePath("home/notes.bin"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("data");
    notes.close();
    Start("<html><head><title>Local Files</title></head><body>"
          "<p><a href=\"file:///dev/zero\">a device</a></p>"
          "<p><a href=\"notes.bin\">a file of no known kind</a></p>"
          "<p><a href=\"pipe.htm\">a pipe named like a page</a></p>"
          "<p><a href=\"zero.htm\">a device named like a page</a></p></body></html>");
    ASSERT_EQ(Title(), "Local Files");
    const std::string notesAddress = "file://" + HomePath("home/notes.bin").toStdString();
    for (const char* href : {"file:///dev/zero", "notes.bin", "pipe.htm", "zero.htm"}) {
        ClickLink(href);
        WaitUntilIdle();
        EXPECT_EQ(Title(), "Local Files") << href;
    }
    EXPECT_EQ(m_messages.join("\n").toStdString(), "file:///dev/zero is not a page, and no viewer program is set for it.\n" +
                                                       notesAddress +
                                                       " is not a page, and no viewer program is set for it.");
}

TEST_F(BrowserOnAccount, TheSavedAsMessageAfterAFetchComesWithTheRetrievalOver)
{
    Start();
    LogIn();
    OpenRemote(SiteUrl("/media.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Media Links");

    // What the user sees while the message box is open.
    struct Moment {
        bool busy;
        bool stopButtonEnabled;
    };
    // The responder outlives the test body (the frame asks at exit).
    auto seen = std::make_shared<std::vector<Moment>>();
    SetMessageBoxResponder([this, seen](const QString& text, MbButtons buttons) {
        m_messages << text;
        bool stopEnabled = false;
        for (QToolBar* bar : m_app->MainWindow()->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->data().toInt() == Cmd::StopTransfer)
                    stopEnabled = stopEnabled || action->isEnabled();
        seen->push_back({TheApp().busy, stopEnabled});
        return buttons == MbButtons::Ok ? IDOK : IDYES;
    });
    ClickLink("notes.zip");
    WaitUntilIdle();
    ASSERT_EQ(seen->size(), 1u) << m_messages.join("|").toStdString();
    EXPECT_TRUE(m_messages.back().contains("has been downloaded and saved as"));
    EXPECT_FALSE(seen->front().busy);
    EXPECT_FALSE(seen->front().stopButtonEnabled);
}
