// The retrieval entry points work on the context they are given: its
// session's flags, its frame's status bar, its comm object's line and the
// cache under its home directory, wherever the process's current directory is.

#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "retrieval/BatchFetch.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/ui/BatchDownloadDialog.h"
#include "tests/support/ScratchDir.h"
#include "ulvport/CCommXfrTrm.h"
#include "tests/support/RecordingFrame.h"

namespace {

class Retrieval : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.homeDir = home.path();
        std::filesystem::create_directories(session.CacheDir());
        before = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere.path());
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            messages.push_back(text.toStdString());
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxResponder({});
        std::filesystem::current_path(before);
    }

    bool StillElsewhere() const
    {
        return std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.path());
    }

    testsupport::ScratchDir home{"ulvane-retrieval-home"};
    testsupport::ScratchDir elsewhere{"ulvane-retrieval-cwd"};
    std::filesystem::path before;
    SessionState session;
    AppSettings settings;
    RecordingFrame frame;
    CommObject comm;
    FileHandOver handOver;
    RetrievalContext context{session, settings, frame, comm, handOver};
    std::vector<std::string> messages;
};

TEST_F(Retrieval, CacheLookUpsUseTheCacheOfTheContextAndLeaveTheCurrentDirectory)
{
    settings.useLocalCache = true;
    const std::string name = NewCacheName(context, "http://h.org/a.htm", true);
    ASSERT_FALSE(name.empty());
    RecordInCache(context, "http://h.org/a.htm", name);
    EXPECT_EQ(LookupCache(context, "http://h.org/a.htm"), name);
    EXPECT_TRUE(std::filesystem::exists(session.CacheDir() + "/index"));
    EXPECT_FALSE(elsewhere.Has("index"));
    EXPECT_TRUE(StillElsewhere());
}

TEST_F(Retrieval, AFetchOnAClosedLineShowsItsProgressOnTheContextsFrameAndFails)
{
    EXPECT_EQ(FetchIntoCache(context, "http://h.org/a.htm", "html1.htm", PageProgressText("http://h.org/a.htm")), 0);
    EXPECT_EQ(session.progressText, "Downloading HTML file: http://h.org/a.htm from internet ... ");
    ASSERT_FALSE(frame.statuses.empty());
    EXPECT_EQ(frame.statuses.front(), session.progressText);
    EXPECT_EQ(messages, std::vector<std::string>{"You have not connected to internet yet!"});
    EXPECT_TRUE(StillElsewhere());
}

TEST_F(Retrieval, ABatchOnAClosedLineKeepsQuietAndLeavesTheSessionIdle)
{
    session.stopRequested = true;
    EXPECT_EQ(RunBatch(context, {"http://h.org/a.htm", "file:///tmp/b.htm"}), 1) << "the local address counts";
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(session.busy);
    EXPECT_FALSE(session.batchRunning);
    EXPECT_FALSE(session.stopRequested) << "each fetch starts without a stop";
    EXPECT_TRUE(StillElsewhere());
}

TEST_F(Retrieval, TheBatchDialogTakesThePickedLinkOfItsSession)
{
    BatchDownloadDialog dialog(context);
    session.pickedLink = "http://h.org/a.htm";
    dialog.Add();
    EXPECT_EQ(dialog.Addresses(), std::vector<std::string>{"http://h.org/a.htm"});
    EXPECT_TRUE(session.pickedLink.empty());

    session.busy = true;
    dialog.Download();
    EXPECT_EQ(messages, std::vector<std::string>{"Modem is busy, please wait !"});
}

TEST_F(Retrieval, AnOpenedLocalAddressGoesToTheConsumerOfItsKindInTheContext)
{
    std::vector<std::string> taken;
    handOver.openPage = [&](const std::string& file, const std::string& address, bool replace, bool fresh) {
        taken.push_back("page " + file + " " + address + (replace ? " replace" : "") + (fresh ? " fresh" : ""));
        return true;
    };
    handOver.runProgram = [&](const std::string& program, const std::string& file) {
        taken.push_back(program + " " + file);
    };
    handOver.playSound = [&](const std::string& file) { taken.push_back("sound " + file); };
    settings.mediaPrograms = {{".gif", "xv"}};

    OpenAddress(context, "file:///srv/a.htm", true);
    OpenAddress(context, "file:///srv/b.gif", false);
    OpenAddress(context, "file:///srv/c.wav", false);
    OpenAddress(context, "file:///srv/d.mov", false);
    OpenAddress(context, "file:///srv/e.txt", false);
    EXPECT_EQ(taken, (std::vector<std::string>{"page /srv/a.htm file:///srv/a.htm replace", "xv /srv/b.gif",
                                               "sound /srv/c.wav", "mplayer.exe /srv/d.mov"}));
    EXPECT_FALSE(session.busy);
    EXPECT_TRUE(messages.empty());
}

} // namespace
