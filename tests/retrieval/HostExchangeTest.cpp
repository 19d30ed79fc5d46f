#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/HostExchangeContext.h"
#include "retrieval/core/HostExchange.h"
#include "tests/retrieval/FakeHostLine.h"
#include "tests/retrieval/TempDir.h"

namespace {

using Calls = std::vector<std::string>;

// What lynx and sz put on the line before the first header's ZDLE.
const std::string kSenderStart = "lynx \"http://h.org/a.htm\" -source > a.htm\r\n\x1b[?2004l\rrz\r**\x18";

class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.app = &app;
        line.cacheDir = cache.path();
        line.reply = kSenderStart;
        app.progressText = "Downloading HTML file: http://h.org/a.htm from internet ... ";
    }

    int Fetch(HostProgram program, const std::string& url = "http://h.org/a.htm")
    {
        app.settings.hostProgram = program;
        return HostFetch(line, HostExchangeContext(app), cache.path(), url, "a.htm");
    }

    TempDir cache;
    AppState app;
    FakeHostLine line;
};

TEST_F(Exchange, LynxFetchTypesItsLinesReceivesAndRemovesTheHostCopy)
{
    line.arrivingFiles = {{"a.htm", "<html>page</html>"}};
    line.protocol = 5;
    EXPECT_EQ(Fetch(HostProgram::lynx), 1);
    EXPECT_EQ(line.calls, (Calls{"flush", "input:0", "send:", "send:\n",
                                 "send:lynx \"http://h.org/a.htm\" -source > a.htm", "send:\n", "send:sz a.htm",
                                 "send:\n", "input:3", "window:3", "protocol:5", "receive:", "wait", "quiet",
                                 "send:\n unalias rm\n", "send:rm -f a.htm", "send:\n", "send:", "send:\n"}));
    EXPECT_TRUE(line.messages.empty());
    EXPECT_FALSE(app.stopRequested);
}

TEST_F(Exchange, UlvagentFetchLeavesTheRemovalToTheAgent)
{
    app.settings.hostCommandPrefix = "cd";
    app.settings.transferDialog = 0;
    line.arrivingFiles = {{"a.htm", "x"}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 1);
    EXPECT_EQ(line.calls, (Calls{"flush", "input:0", "send:cd", "send:\n",
                                 "send:ulvagent -a \"http://h.org/a.htm\" -f a.htm -c sz", "send:\n", "input:3",
                                 "window:0", "protocol:5", "receive:", "wait", "quiet"}));
}

TEST_F(Exchange, StopDuringTheWaitSendsTheStopBytes)
{
    line.reply = "nothing from sz";
    line.pollsBeforeStop = 5;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    // The interrupted programs get a quiet line to leave, and the shell
    // answers a line end, before anything else is typed.
    const Calls tail(line.calls.end() - 9, line.calls.end());
    EXPECT_EQ(tail, (Calls{"send:\x03\x03", "send:\x18\x18\x18", "send:\x03\x03", "send:\x18\x18\x18",
                           "send:\x19\x19\x19", "quiet", "send:\x03", "quiet", "input:3"}));
    EXPECT_TRUE(line.messages.empty());
}

// Ctrl-Cs sent after the last stop write.
long ProbesAfterStop(const Calls& calls)
{
    const auto stop = std::find(calls.begin(), calls.end(), "send:\x19\x19\x19");
    return std::count(stop, calls.end(), "send:\x03");
}

TEST_F(Exchange, AfterAStopCtrlCIsSentAgainUntilTheShellAnswers)
{
    line.reply = "nothing from sz";
    line.pollsBeforeStop = 0;
    line.quietAnswers = {true, false, false};  // sz still holds the terminal for two probes
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    const std::string abort = std::string(10, '\x18') + std::string(10, '\b');
    const Calls tail(line.calls.end() - 9, line.calls.end());
    EXPECT_EQ(tail, (Calls{"quiet", "send:\x03", "quiet", "send:" + abort, "send:\x03", "quiet", "send:\x03",
                           "quiet", "input:3"}));
    EXPECT_EQ(ProbesAfterStop(line.calls), 3);
    EXPECT_EQ(std::count(line.calls.begin(), line.calls.end(), "send:" + abort), 1);
}

TEST_F(Exchange, AShellThatNeverAnswersCostsTenProbes)
{
    line.reply = "nothing from sz";
    line.pollsBeforeStop = 0;
    line.quietAnswers = std::deque<bool>(20, false);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(ProbesAfterStop(line.calls), 10);
    EXPECT_EQ(line.calls.back(), "input:3");
}

TEST_F(Exchange, AHostThatNeverAnswersKeepsTheSpinnerTurningUntilStopped)
{
    line.reply = "";
    line.pollsBeforeStop = 9001;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    ASSERT_EQ(line.statuses.size(), 3u);
    EXPECT_EQ(line.statuses[0], "Downloading HTML file: http://h.org/a.htm from internet .. -");
    EXPECT_EQ(line.statuses[1].back(), '\\');
    EXPECT_EQ(line.statuses[2].back(), '|');
}

TEST_F(Exchange, ACancelledTransferSetsStopRequestedAndStillRemovesTheHostCopy)
{
    line.transferStatus = 5;
    EXPECT_EQ(Fetch(HostProgram::www), 0);
    EXPECT_TRUE(app.stopRequested);
    // The cancelled sz is given time to leave, and the shell answers, before the removal is typed.
    const auto wait = std::find(line.calls.begin(), line.calls.end(), "wait");
    ASSERT_GE(std::distance(wait, line.calls.end()), 4);
    EXPECT_EQ(Calls(wait, wait + 4), (Calls{"wait", "quiet", "send:\x03", "quiet"}));
    EXPECT_EQ(line.calls.back(), "send:\n");
    EXPECT_NE(line.Sent().find("rm -f a.htm"), std::string::npos);
    EXPECT_TRUE(line.messages.empty());
}

TEST_F(Exchange, AFailedTransferSaysNothingMore)
{
    line.transferStatus = -3;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_FALSE(app.stopRequested);
    EXPECT_TRUE(line.messages.empty());
}

TEST_F(Exchange, AnEmptyFileGivesTheMessageOfTheHostProgram)
{
    line.arrivingFiles = {{"a.htm", ""}};
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(line.messages, (Calls{"File downloaded is empty! Please check Lynx Program\nin your shell account."}));
}

TEST_F(Exchange, AnErrorMsgInsteadOfTheDocumentIsShown)
{
    line.arrivingFiles = {{"error.msg", "ulvagent could not fetch http://h.org/a.htm\n404 Not Found\n"}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 0);
    EXPECT_EQ(line.messages, (Calls{"404 Not Found"}));
    EXPECT_FALSE(cache.Has("error.msg"));
}

TEST_F(Exchange, NotConnectedIsToldExceptDuringABatch)
{
    line.portOpen = false;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(line.messages, (Calls{"You have not connected to internet yet!"}));
    app.batchRunning = true;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(line.messages.size(), 1u);
    EXPECT_TRUE(line.calls.empty());
}

TEST_F(Exchange, ACommandLineOver255CharactersIsRefusedBeforeAnythingIsTyped)
{
    EXPECT_EQ(Fetch(HostProgram::lynx, "http://h.org/" + std::string(240, 'a')), 0);
    ASSERT_EQ(line.messages.size(), 1u);
    EXPECT_NE(line.messages[0].find("255"), std::string::npos);
    EXPECT_TRUE(line.calls.empty());
}

class Post : public Exchange {
protected:
    int Send(HostProgram program, const std::string& data)
    {
        app.settings.hostProgram = program;
        return HostPost(line, HostExchangeContext(app), cache.path(), "http://h.org/cgi", "post0.htm", data);
    }
};

TEST_F(Post, LongDataGoesInPiecesThenTheTerminalInputTurns)
{
    cache.Write("post0.htm", "old answer");
    line.arrivingFiles = {{"post0.htm", "<html>answer</html>"}};
    const std::string data = std::string(160, 'a') + "b";
    EXPECT_EQ(Send(HostProgram::ulvagent, data), 1);
    EXPECT_EQ(line.calls,
              (Calls{"flush", "protocol:5", "send:", "send:\n", "send:ulvagent -o \"" + std::string(160, 'a') + "\"",
                     "send:\n", "send:ulvagent -o \"b\"", "send:\n",
                     "send:ulvagent -a \"http://h.org/cgi\" -f post0.htm -d  -c sz -d", "send:\n", "input:0",
                     "input:3", "window:3", "receive:", "wait", "quiet"}));
}

TEST_F(Post, StopSendsCtrlCTwiceAndTwoDollars)
{
    line.reply = "";
    line.pollsBeforeStop = 0;
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 0);
    const Calls tail(line.calls.end() - 5, line.calls.end());
    EXPECT_EQ(tail, (Calls{"send:\x03\x03$$", "quiet", "send:\x03", "quiet", "input:3"}));
}

TEST_F(Post, OnlyUlvagentTakesFormsAndTheOldAnswerIsGone)
{
    cache.Write("post0.htm", "old answer");
    EXPECT_EQ(Send(HostProgram::vax_lynx, "a=1"), 0);
    EXPECT_FALSE(cache.Has("post0.htm"));
    EXPECT_EQ(Send(HostProgram::www, "a=1"), 0);
    EXPECT_EQ(line.messages, (Calls{"Form is not supported in this version!",
                                    "You have to install the ulvagent program from\n Corvanta in your shell account\n "
                                    "in order to use this function!"}));
    EXPECT_TRUE(line.calls.empty());
}

TEST_F(Post, NotConnectedIsToldEvenDuringABatch)
{
    line.portOpen = false;
    app.batchRunning = true;
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 0);
    EXPECT_EQ(line.messages, (Calls{"You have not connected to internet yet!"}));
}

TEST_F(Post, AReceiveWithAnXmodemLikeProtocolIsGivenTheFileName)
{
    // The post sets ZMODEM before typing; a protocol chosen while it waits stays.
    line.reply = "12345\x18";
    line.protocolChosenDuringWait = 1;
    line.arrivingFiles = {{"post0.htm", "x"}};
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 1);
    EXPECT_NE(std::find(line.calls.begin(), line.calls.end(), "receive:post0.htm"), line.calls.end());
}

}  // namespace
