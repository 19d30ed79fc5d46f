// The host exchange on simulated time against a scripted host: the lines
// typed for each host program, the stop in every phase, senders that linger,
// shells that answer late or never, a line that drops, a host not logged in.

#include <gtest/gtest.h>

#include <algorithm>

#include <zlib.h>

#include "retrieval/core/HostExchangeContext.h"
#include "retrieval/core/HostExchange.h"
#include "ulvport/core/transfer/TransferEngine.h"
#include "tests/retrieval/ScriptedHostLine.h"
#include "tests/retrieval/TempDir.h"

namespace {

using Texts = std::vector<std::string>;

// Two Ctrl-C, three Ctrl-X, the same again, then three Ctrl-Y: thirteen bytes. Two tests search
// for the closing "\x19\x19\x19" and drop those three characters to get at what was typed after
// the stop, so the Ctrl-Y must stay last.
const std::string kStopBytes = "\x03\x03\x18\x18\x18\x03\x03\x18\x18\x18\x19\x19\x19";
// Ten Ctrl-X and ten backspaces. No other string expected here has a backspace, so ten of them in
// what was sent mean that this abort went out once.
const std::string kAbort = std::string(10, '\x18') + std::string(10, '\b');

// What lynx and sz put on the line before the first header's ZDLE.
const std::string kSenderStart = "\x1b[?2004l\rrz\r**\x18";

// The fixture joins one scripted host, one cache directory and the application's state. Tests
// script what will happen first, then call Fetch, which runs the whole exchange before it returns;
// everything is checked afterwards from what the host recorded.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and the cache directory are set up once per test. FreshHost leaves both
        // alone, so a table that runs several fetches has to remove its pages itself.
        FreshHost();
        app.progressText = "Downloading HTML file: http://h.org/a.htm from internet ... ";
        settings.transferDialog = 3;
    }

    // A new host for the next case of a table, with the shell answering Ctrl-C.
    void FreshHost()
    {
        // Assigning a new object puts the clock back to 0 and drops the planned arrivals and
        // stops, the writes, messages and statuses. It also clears the paths and the flag pointer,
        // so the lines below must follow it.
        host = ScriptedHostLine();
        host.cacheDir = cache.path();
        // Without this pointer PressStopAt would have no effect: the scripted line sets the flag
        // through it, and the exchange sees the stop in `app`.
        host.stopFlag = &app.stopRequested;
        // With this protocol the receive is started with an empty name; the last Post test changes
        // it to 1 and then finds the page's name there.
        host.protocol = 5;
        host.ShellAnswersCtrlC();
        app.stopRequested = false;
    }

    // The sender starts `afterMs` after the command line is typed.
    void SenderStartsAfter(uint64_t afterMs)
    {
        // The capture copies the reaction set so far before the new one replaces it, so both run.
        // Calls to ShellAnswersCtrlC must therefore come first; made later, they would throw the
        // sender away.
        host.onTyped = [afterMs, shell = host.onTyped](ScriptedHostLine& h, const std::string& typed) {
            // The sender is started by a line of its own after lynx or www, but by the "-c sz"
            // option in ulvagent's single line.
            if (typed.find("sz a.htm") != std::string::npos || typed.find("-c sz") != std::string::npos)
                h.ArriveIn(afterMs, kSenderStart);
            // A test may have set no reaction, and calling an empty std::function throws.
            if (shell)
                shell(h, typed);
        };
    }

    // Gives 1 when the page is in the cache and 0 for a stop, a refusal or a failure. The program
    // goes into the settings before the context is built from them.
    int Fetch(HostProgram program, const std::string& url = "http://h.org/a.htm")
    {
        settings.hostProgram = program;
        return HostFetch(host, HostExchangeContext(app, settings), cache.path(), url, "a.htm");
    }

    TempDir cache;
    // The host keeps a pointer to this object's stopRequested, so it is declared before the host
    // and destroyed after it.
    SessionState app;
    AppSettings settings;
    ScriptedHostLine host;
};

// The two strings are joined and compared with everything sent, so one stray Ctrl-C or line end in
// either half fails the row.
struct ProgramLines {
    HostProgram program;
    std::string fetch;    // everything typed before the transfer
    std::string removal;  // everything typed after it
};

TEST_F(Exchange, EachHostProgramGetsItsLinesAndTheFileComes)
{
    // The VAX programs need "\r\n" line ends and a delete with a version mark, the Unix ones "\n"
    // and rm. ulvagent has an empty removal because nothing is typed after its transfer.
    const std::vector<ProgramLines> table = {
        {HostProgram::lynx, "\nlynx \"http://h.org/a.htm\" -source > a.htm\nsz a.htm\n",
         "\n unalias rm\nrm -f a.htm\n\n"},
        {HostProgram::www, "\nwww \"http://h.org/a.htm\" -source > a.htm\nsz a.htm\n", "\n unalias rm\nrm -f a.htm\n\n"},
        {HostProgram::ulvagent, "\nulvagent -a \"http://h.org/a.htm\" -f a.htm -c sz\n", ""},
        {HostProgram::vax_lynx,
         "\n\r\nassign/user a.htm sys$output\r\n\r\nlynx \"http://h.org/a.htm\" -source -dump\r\n\r\nsz a.htm\r\n\r\n",
         "\r\ndel a.htm;*\r\n\r\n"},
        {HostProgram::vax_www, "\nwww \"http://h.org/a.htm\" -source -o a.htm\r\n\r\nsz a.htm\r\n\r\n",
         "\r\ndel a.htm;*\r\n\r\n"},
    };
    for (const ProgramLines& row : table) {
        SCOPED_TRACE(static_cast<int>(row.program));
        FreshHost();
        // This reaction replaces the Ctrl-C answer of FreshHost. A fetch that goes well sends no
        // Ctrl-C, so the shell has none to answer.
        host.onTyped = [](ScriptedHostLine& h, const std::string& typed) {
            if (typed.find("sz a.htm") != std::string::npos || typed.find("-c sz") != std::string::npos)
                h.ArriveIn(40, kSenderStart);
        };
        // The scripted receive writes these files only when it ends with status 0, which is the
        // default.
        host.arrivingFiles = {{"a.htm", "<html>page</html>"}};
        EXPECT_EQ(Fetch(row.program), 1);
        EXPECT_EQ(host.Sent(), row.fetch + row.removal);
        EXPECT_EQ(host.receiveName, "");  // ZMODEM takes the sender's name, within the policy:
        EXPECT_EQ(host.receivePolicy.directory, cache.path());
        EXPECT_EQ(host.receivePolicy.acceptedNames,
                  (Texts{"a.htm", "error.msg", "confirm.msg", "prompt.msg", "passwd.msg", "userpw.msg"}));
        EXPECT_EQ(host.receivePolicy.resumeOnlyName, "a.htm");
        // This is settings.transferDialog from SetUp, passed on to the host.
        EXPECT_EQ(host.transferWindow, 3);
        // During the exchange the terminal input is 0, so that host bytes are kept for it. It has
        // to be 3 again on every way out, or the terminal would show nothing more.
        EXPECT_EQ(host.terminalInput, 3);
        EXPECT_TRUE(host.flushed);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(app.stopRequested);
        // The directory is shared by all rows, so the page goes before the next row fetches its
        // own.
        std::remove(cache.File("a.htm").c_str());
    }
}

TEST_F(Exchange, TheRemovalWaitsUntilTheShellSpeaksAfterTheTransfer)
{
    // sz's goodbye (the end of its ZFIN header, "OO") may come after the
    // transfer; the shell prints its prompt only once sz has left, and then
    // nothing typed can be thrown away by sz's exit flush any more.
    struct Case {
        const char* what;
        std::vector<std::pair<uint64_t, std::string>> after;  // ms after the transfer
        // A prompt that comes as a piece of its own releases the removal at once. Otherwise the
        // removal goes out when the line has been quiet for 300 ms, counted from the last byte or,
        // if none came, from the end of the transfer.
        uint64_t removalAfter;
    };
    // The lines are typed at 0, the sender starts at 40 and the transfer takes 1000, so it ends at
    // 1040. In the first case the prompt at 120 gives 1160. In the fourth, "OO$ " arrives in one
    // piece at 60 and does not count as a prompt, so the removal waits until 1040 + 60 + 300 =
    // 1400.
    const std::vector<Case> cases = {
        {"goodbye, then the prompt", {{50, "OO"}, {120, "$ "}}, 120},
        {"the goodbye thrown away", {{10, "$ "}}, 10},
        {"the header's end and the goodbye in pieces", {{2, "\r\x8a"}, {3, "O"}, {200, "O"}, {260, "$ "}}, 260},
        {"sz repeats its ZFIN", {{30, "**\x18" "B0800000000022d\r\x8a"}, {60, "OO$ "}}, 60 + 300},
        {"a shell that prints no prompt", {{50, "OO"}}, 50 + 300},
        {"nothing at all", {}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHost();
        SenderStartsAfter(40);
        host.transferMs = 1000;
        // All these moments lie after 1040. Bytes arriving while the receive runs belong to the
        // receiver and would never reach the exchange.
        for (const auto& [at, bytes] : c.after)
            host.Arrive(1040 + at, bytes);
        host.arrivingFiles = {{"a.htm", "x"}};
        EXPECT_EQ(Fetch(HostProgram::lynx), 1);
        // WhenSent gives no value if the removal was never typed, and that fails the comparison as
        // well.
        EXPECT_EQ(host.WhenSent("unalias rm"), 1040 + c.removalAfter);
        // What came after the transfer was the exchange's, not the terminal's.
        EXPECT_EQ(host.shownByTerminal.find("OO"), std::string::npos);
        std::remove(cache.File("a.htm").c_str());
    }
}

TEST_F(Exchange, StopInEachPhaseOfTheWaitSendsTheStopBytesAndWaitsForThePrompt)
{
    struct Case {
        const char* phase;
        uint64_t stopAt;
        std::vector<std::pair<uint64_t, std::string>> hostSends;
    };
    // No sender is scripted, so the stop alone ends each fetch. In the last case it falls at 31,
    // between the two halves of the echo at 30 and 32.
    const std::vector<Case> cases = {
        {"before the command is echoed", 0, {{30, "lynx \"http://h.org/a.htm\" -source > a.htm\r\n"}}},
        {"while lynx runs", 2000, {{30, "lynx \"http://h.org/a.htm\" -source > a.htm\r\n"}}},
        {"with the echo still arriving", 31, {{30, "lynx \"http://h.org"}, {32, "/a.htm\" -source"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        FreshHost();
        for (const auto& [at, bytes] : c.hostSends)
            host.Arrive(at, bytes);
        host.PressStopAt(c.stopAt);
        EXPECT_EQ(Fetch(HostProgram::lynx), 0);
        // One Ctrl-C after the stop bytes is the probe for the shell. The scripted shell answers a
        // write of exactly one Ctrl-C and ignores the stop bytes, so a single probe is enough and
        // a second would mean the prompt was missed.
        EXPECT_EQ(host.SentFrom("\x03\x03\x18"), kStopBytes + "\x03");
        EXPECT_TRUE(app.stopRequested);
        EXPECT_EQ(host.terminalInput, 3);
        EXPECT_TRUE(host.messages.empty());
        // The transfer never began, so there is no removal to type.
        EXPECT_EQ(host.Sent().find("rm -f"), std::string::npos);
    }
}

TEST_F(Exchange, AStopWhileTheShellMayBeStartingACommandWaitsForAQuietLine)
{
    // Bash writes a command's line end, then forks it: a Ctrl-C arriving
    // before the child has the terminal logs the user out. Typed lines, their
    // echo and the next command's line end all hold the stop back.
    struct Case {
        const char* moment;
        uint64_t stopAt;
        std::vector<std::pair<uint64_t, std::string>> hostSends;
        uint64_t stopBytesAt;
    };
    // The stop bytes go out once the line has been quiet for 200 ms: an echo ending at 30 gives
    // 230, one ending at 32 gives 232, and sz starting at 1000 gives 1200. At 2000 the line has
    // long been quiet, so they go at once. A host that keeps talking holds them back for 2000 ms
    // at most, so a stop at 100 goes out at 2100.
    const std::vector<Case> cases = {
        {"as the lines are typed", 0, {{30, "lynx \"http://h.org/a.htm\" -source > a.htm\r\n"}}, 230},
        {"with the echo arriving", 31, {{30, "lynx \"http://h.org"}, {32, "/a.htm\" -source"}}, 232},
        {"as lynx ends and bash starts sz", 1001, {{30, "lynx\r\n"}, {1000, "$ sz a.htm\r\n\x1b[?2004l\r"}}, 1200},
        {"long after the echo", 2000, {{30, "lynx\r\n"}}, 2000},
        {"with a host that never falls quiet", 100, {}, 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        FreshHost();
        for (const auto& [at, bytes] : c.hostSends)
            host.Arrive(at, bytes);
        // An empty list stands for the noisy host. Output every 50 ms for five seconds never
        // leaves the 200 ms gap.
        if (c.hostSends.empty())
            for (uint64_t t = 0; t < 5000; t += 50)
                host.Arrive(t, "output ");
        host.PressStopAt(c.stopAt);
        EXPECT_EQ(Fetch(HostProgram::lynx), 0);
        EXPECT_EQ(host.WhenSent("\x03\x03"), c.stopBytesAt);
        EXPECT_EQ(host.SentFrom("\x03\x03\x18"), kStopBytes + "\x03");
        EXPECT_TRUE(app.stopRequested);
    }
}

// The stop at 1001 would be held until 1200, but the sender's first header arrives at 1004. From
// then on the receive has to be started and cancelled, as Ctrl-C is no longer the way to end it.
TEST_F(Exchange, AStopKeptBackUntilTheSenderShowsItselfCancelsTheReceiveInstead)
{
    host.Arrive(30, "lynx\r\n");
    host.Arrive(1000, "$ sz a.htm\r\n");
    host.Arrive(1004, kSenderStart);
    // Long enough that the receive is still running when the cancel comes; a finished one would
    // not take the cancel's status.
    host.transferMs = 5000;
    host.PressStopAt(1001);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.Sent().find("\x03\x03"), std::string::npos);  // the receiver's cancel, no Ctrl-C
    EXPECT_TRUE(app.stopRequested);
    // The sender had started, so its file is removed even though the page was not received.
    EXPECT_NE(host.Sent().find("rm -f a.htm"), std::string::npos);
}

TEST_F(Exchange, StopDuringTheTransferCancelsItAndTheRemovalWaitsForTheShell)
{
    // At 40 the header and the stop are delivered in the same wait, so the exchange sees both at
    // once. At 300 the receive, due to end at 5040, is well under way.
    for (const uint64_t stopAt : {40u, 300u}) {  // with the first header, and in mid-transfer
        SCOPED_TRACE(stopAt);
        FreshHost();
        SenderStartsAfter(40);
        host.transferMs = 5000;
        host.PressStopAt(stopAt);
        EXPECT_EQ(Fetch(HostProgram::www), 0);
        EXPECT_EQ(host.cancels, 1);
        EXPECT_TRUE(app.stopRequested);
        // The shell answered a Ctrl-C before the removal was typed.
        const std::string after = host.SentFrom("\x03");
        // SentFrom starts at the first Ctrl-C, so the exact match shows one probe, then the
        // removal, and nothing else.
        EXPECT_EQ(after, "\x03\n unalias rm\nrm -f a.htm\n\n");
        EXPECT_EQ(host.Sent().find(kStopBytes), std::string::npos);  // the receiver has its own cancel
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(Exchange, ALingeringSenderIsWaitedForBeforeAnythingIsTyped)
{
    // This must come before SenderStartsAfter, which wraps it. The shell reads nothing before
    // 2140, just as if the sender still held the terminal.
    host.ShellAnswersCtrlC(5, 2140);
    SenderStartsAfter(40);
    host.transferStatus = -3;  // the sender cancelled
    host.transferMs = 100;
    // The sender keeps writing for two seconds and holds the terminal until then.
    for (uint64_t t = 140; t < 2140; t += 100)
        host.Arrive(t, std::string(64, 'Z'));
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    const auto probe = host.WhenSent("\x03");
    // The value is read on the next line, so the test has to end here if no probe was sent.
    ASSERT_TRUE(probe.has_value());
    // The last piece comes at 2040 and the probe waits for 300 ms of silence after it, so it
    // cannot go out before 2340.
    EXPECT_GE(*probe, 2040u + 300);
    const auto removal = host.WhenSent("unalias rm");
    ASSERT_TRUE(removal.has_value());
    EXPECT_GE(*removal, 2140u);
    // A cancel by the sender is a failed transfer and must not look like a stop by the user.
    EXPECT_FALSE(app.stopRequested);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Exchange, AShellThatAnswersLateGetsTheAbortOnceAndMoreProbes)
{
    host.ShellAnswersCtrlC(5, 1500);  // an sz holds the terminal until 1.5 s
    host.PressStopAt(100);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    // Cuts off the last three stop bytes, leaving what was typed while waiting for the shell. If
    // the stop bytes are missing, substr throws and the test fails.
    const std::string after = host.SentFrom("\x19\x19\x19").substr(3);
    // The order is the first probe, the abort when that gets no answer, then the next probe: 1 +
    // 20 + 1 bytes.
    EXPECT_EQ(after.substr(0, 1 + kAbort.size() + 1), "\x03" + kAbort + "\x03");
    EXPECT_EQ(std::count(after.begin(), after.end(), '\b'), 10);
    const long probes = std::count(after.begin(), after.end(), '\x03');
    // Probes before 1500 get no answer, so several are needed. Ten is the limit that the next test
    // reaches.
    EXPECT_GE(probes, 3);
    EXPECT_LE(probes, 10);
    EXPECT_EQ(host.terminalInput, 3);
}

TEST_F(Exchange, AShellThatNeverAnswersCostsTenProbesThenTheExchangeEnds)
{
    // With no reaction the host is dumb and no Ctrl-C is ever answered.
    host.onTyped = nullptr;
    host.PressStopAt(100);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    const std::string after = host.SentFrom("\x19\x19\x19").substr(3);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\x03'), 10);
    // Ten probes about 300 ms apart, with room for two more waits: the clock must stand below 100
    // + 3600 = 3700.
    EXPECT_LT(host.now, 100u + 12 * 300);
    EXPECT_EQ(host.terminalInput, 3);
}

TEST_F(Exchange, ASecondStopEndsTheWaitForTheShell)
{
    host.onTyped = nullptr;
    host.PressStopAt(100);
    host.PressStopAt(900);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    // The clock stands exactly at the second stop, so nothing was waited for after it. Without
    // that stop all ten probes would have run.
    EXPECT_EQ(host.now, 900u);
    EXPECT_TRUE(app.stopRequested);
    EXPECT_EQ(host.terminalInput, 3);
}

TEST_F(Exchange, ALineThatDropsEndsTheExchangeWithNothingMoreTyped)
{
    for (const uint64_t dropAt : {500u, 60u}) {  // while waiting for the sender, during the transfer
        SCOPED_TRACE(dropAt);
        FreshHost();
        SenderStartsAfter(40);
        host.transferMs = 10000;
        // From this moment the port counts as closed, and the clock halts there so that the
        // exchange can notice.
        host.lineDropsAt = dropAt;
        EXPECT_EQ(Fetch(HostProgram::lynx), 0);
        // The exchange ends at the drop itself. It neither waits out the transfer nor probes for a
        // shell that can no longer answer.
        EXPECT_EQ(host.now, dropAt);
        EXPECT_EQ(host.WhenSent("\x03"), std::nullopt);
        EXPECT_EQ(host.terminalInput, 3);
    }
}

TEST_F(Exchange, AHostAtItsLoginIsNotTypedToAndTheUserIsSentToTheTerminal)
{
    struct Case {
        std::string recent;
        // False means that the host has sent nothing yet. With no prompt to judge, that is handled
        // like a login.
        bool heard;
    };
    // The judgement must survive blank lines after the prompt, colour and erase sequences around
    // it, and a host name before "login:".
    const std::vector<Case> notAtShell = {
        {"\r\nUlvane test host (simulated shell account)\r\n\r\nlogin: ", true},
        {"login: guest\r\nPassword: ", true},
        {"Login incorrect\r\n\r\n", true},
        {"\x1b[0m\r\nshell.example.org login: \x1b[K", true},
        {"Username: ", true},
        {"", false},
    };
    for (const Case& c : notAtShell) {
        SCOPED_TRACE(c.recent);
        FreshHost();
        host.recent = c.recent;
        host.heard = c.heard;
        EXPECT_EQ(Fetch(HostProgram::lynx), 0);
        EXPECT_TRUE(host.writes.empty());
        // The standing is judged before the queues are flushed, so a refusal leaves them
        // untouched.
        EXPECT_FALSE(host.flushed);
        EXPECT_TRUE(host.terminalBroughtUp);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("log in"), std::string::npos);
    }
    // A prompt of the shell (whatever it looks like) is typed to.
    for (const std::string prompt : {"$ ", "me@shell:~> ", "Last login: never\r\n% "}) {
        FreshHost();
        host.recent = prompt;
        // No sender is scripted, so without a stop the wait would run into the scripted line's
        // time limit and fail. The result does not matter here, only that the command was typed.
        host.PressStopAt(10);
        Fetch(HostProgram::lynx);
        EXPECT_NE(host.Sent().find("lynx"), std::string::npos) << prompt;
    }
}

TEST_F(Exchange, TheSpinnerTurnsWithTimeForAsLongAsTheHostTakes)
{
    // The scripted line fails a run that passes ten minutes. Stopping one second earlier leaves
    // time for the stop bytes and the probe.
    host.PressStopAt(10 * 60 * 1000 - 1000);
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    ASSERT_GE(host.statuses.size(), 4u);
    // The last two characters of progressText, a dot and a space, give way to a space and the
    // spinner's character, so the length stays the same.
    EXPECT_EQ(host.statuses[0], "Downloading HTML file: http://h.org/a.htm from internet .. -");
    EXPECT_EQ(host.statuses[1].back(), '\\');
    EXPECT_EQ(host.statuses[2].back(), '|');
    EXPECT_EQ(host.statuses[3].back(), '/');
    // More than 2000 texts in 599 seconds means a turn at least about every 300 ms, although the
    // host sends nothing.
    EXPECT_GT(host.statuses.size(), 2000u);  // ten minutes of turns
    EXPECT_EQ(host.statuses.back(), "Waiting for the shell account to answer ...");
}

TEST_F(Exchange, ResultsOfAFinishedTransfer)
{
    // The cases below share one host, so the clock runs on and messages, files and the stop flag
    // are cleared by hand between them.
    SenderStartsAfter(10);
    host.arrivingFiles = {{"a.htm", ""}};
    // The transfer itself ended well; an empty page still counts as a failure.
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(host.messages, (Texts{"File downloaded is empty! Please check Lynx Program\nin your shell account."}));

    host.messages.clear();
    std::remove(cache.File("a.htm").c_str());
    host.arrivingFiles = {{"error.msg", "ulvagent could not fetch http://h.org/a.htm\n404 Not Found\n"}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 0);
    // The agent's first line, which names the address, is left out, and so is the final line end.
    // The message file is deleted once it has been read.
    EXPECT_EQ(host.messages, (Texts{"404 Not Found"}));
    EXPECT_FALSE(cache.Has("error.msg"));

    host.messages.clear();
    host.arrivingFiles.clear();
    host.transferStatus = 5;  // cancelled in the transfer window
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    // Status 5 comes from the user and sets the stop flag. Status -3, further down, comes from the
    // sender and leaves it clear. Neither shows a message.
    EXPECT_TRUE(app.stopRequested);
    EXPECT_TRUE(host.messages.empty());

    app.stopRequested = false;
    host.transferStatus = -3;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_FALSE(app.stopRequested);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Exchange, RefusalsTypeNothing)
{
    host.portOpen = false;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    EXPECT_EQ(host.messages, (Texts{"You have not connected to internet yet!"}));
    app.batchRunning = true;
    EXPECT_EQ(Fetch(HostProgram::lynx), 0);
    // Still the one message from before: while a batch runs, a fetch on a closed port fails
    // without telling the user.
    EXPECT_EQ(host.messages.size(), 1u);
    app.batchRunning = false;

    host.portOpen = true;
    host.messages.clear();
    // The address has 253 characters and would fit in 255 by itself, but the lynx line around it
    // brings the total to 276.
    EXPECT_EQ(Fetch(HostProgram::lynx, "http://h.org/" + std::string(240, 'a')), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("255"), std::string::npos);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_FALSE(host.flushed);
}

// Forms use the same fixture, but the answer goes to post0.htm and any earlier answer of that name
// has to go first.
class Post : public Exchange {
protected:
    int Send(HostProgram program, const std::string& data)
    {
        settings.hostProgram = program;
        return HostPost(host, HostExchangeContext(app, settings), cache.path(), "http://h.org/cgi", "post0.htm", data);
    }
};

TEST_F(Post, LongDataGoesInPiecesAndTheAnswerComes)
{
    cache.Write("post0.htm", "old answer");
    // Only the last line contains "-c sz -d", so the sender cannot start while the data is still
    // being typed in pieces.
    host.onTyped = [](ScriptedHostLine& h, const std::string& typed) {
        if (typed.find("-c sz -d") != std::string::npos)
            h.ArriveIn(40, kSenderStart);
    };
    host.arrivingFiles = {{"post0.htm", "<html>answer</html>"}};
    // One character more than a piece holds: 160 go in the first -o line and the remaining "b" in
    // a second.
    const std::string data = std::string(160, 'a') + "b";
    EXPECT_EQ(Send(HostProgram::ulvagent, data), 1);
    EXPECT_EQ(host.Sent(), "\nulvagent -o \"" + std::string(160, 'a') +
                               "\"\nulvagent -o \"b\"\nulvagent -a \"http://h.org/cgi\" -f post0.htm -d  -c sz -d\n");
    EXPECT_EQ(cache.Read("post0.htm"), "<html>answer</html>");
}

TEST_F(Post, StopSendsCtrlCTwiceAndTwoDollars)
{
    host.PressStopAt(0);
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 0);
    // While a form is being sent the stop is this shorter sequence instead of kStopBytes. The
    // single Ctrl-C after it is again the probe for the shell.
    EXPECT_EQ(host.SentFrom("\x03\x03$$"), "\x03\x03$$\x03");
    EXPECT_TRUE(app.stopRequested);
}

TEST_F(Post, OnlyUlvagentTakesFormsAndTheOldAnswerIsGone)
{
    cache.Write("post0.htm", "old answer");
    EXPECT_EQ(Send(HostProgram::vax_lynx, "a=1"), 0);
    // The old answer is deleted even though the form is refused, so it cannot be taken for the
    // answer to this one.
    EXPECT_FALSE(cache.Has("post0.htm"));
    EXPECT_EQ(Send(HostProgram::www, "a=1"), 0);
    EXPECT_EQ(host.messages, (Texts{"Form is not supported in this version!",
                                    "You have to install the ulvagent program from\n Corvanta in your shell account\n "
                                    "in order to use this function!"}));
    EXPECT_TRUE(host.writes.empty());
    host.messages.clear();
    host.portOpen = false;
    // A fetch keeps quiet about a closed port during a batch; a form reports it all the same.
    app.batchRunning = true;
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 0);
    EXPECT_EQ(host.messages, (Texts{"You have not connected to internet yet!"}));
}

TEST_F(Post, AReceiveWithAnXmodemLikeProtocolIsGivenTheFileName)
{
    // The post sets ZMODEM before typing; a protocol chosen while it waits stays.
    host.onTyped = [](ScriptedHostLine& h, const std::string& typed) {
        if (typed.find("-c sz") != std::string::npos) {
            // The change comes after the command is typed and before the sender shows itself, so
            // it is the protocol in force when the receive starts.
            h.protocol = 1;
            // No "**" stands before the 0x18, and the receive starts all the same.
            h.ArriveIn(40, "12345\x18");
        }
    };
    host.arrivingFiles = {{"post0.htm", "x"}};
    EXPECT_EQ(Send(HostProgram::ulvagent, "a=1"), 1);
    EXPECT_EQ(host.receiveName, "post0.htm");
}

}  // namespace

namespace {

// Makes a gzip file in memory for the compression tests, in a single deflate call.
std::string GzipOf(const std::string& text)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output, so Z_FINISH can complete in one call; the
    // string is cut to the real size afterwards.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

// With compression on, ulvagent is asked for -z, the receive also takes
// FILE.gz, and what arrives so is inflated: the cache holds the plain page.
TEST_F(Exchange, ACompressedPageArrivesAsGzAndIsCachedPlain)
{
    settings.compressPages = true;
    SenderStartsAfter(10);
    const std::string page = "<html><title>t</title>" + std::string(5000, 'p') + "</html>";
    host.arrivingFiles = {{"a.htm.gz", GzipOf(page)}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 1);
    EXPECT_EQ(host.Sent(), "\nulvagent -a \"http://h.org/a.htm\" -f a.htm -c sz -z\n");
    EXPECT_EQ(host.receivePolicy.acceptedNames,
              (Texts{"a.htm", "a.htm.gz", "error.msg", "confirm.msg", "prompt.msg", "passwd.msg", "userpw.msg"}));
    EXPECT_EQ(cache.Read("a.htm"), page);
    EXPECT_FALSE(cache.Has("a.htm.gz"));
    EXPECT_TRUE(host.messages.empty());

    // A page the agent found not worth compressing comes plain, and a stale
    // .gz of an earlier fetch never stands in for it.
    FreshHost();
    SenderStartsAfter(10);
    // The agent sends a plain page this time. If the old .gz were still inflated, the cache would
    // hold "stale".
    cache.Write("a.htm.gz", GzipOf("stale"));
    host.arrivingFiles = {{"a.htm", "<html>plain</html>"}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 1);
    EXPECT_EQ(cache.Read("a.htm"), "<html>plain</html>");
    EXPECT_FALSE(cache.Has("a.htm.gz"));

    FreshHost();
    SenderStartsAfter(10);
    // The first 30 bytes keep the gzip header but lose the rest of the data and the trailer, so
    // inflating fails. The plain page of the fetch before must not be left to pass for this one.
    host.arrivingFiles = {{"a.htm.gz", GzipOf(page).substr(0, 30)}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 0);
    EXPECT_FALSE(cache.Has("a.htm"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("damaged"), std::string::npos);
}

TEST_F(Exchange, WithCompressionOffNothingGzIsTakenOrInflated)
{
    SenderStartsAfter(10);
    // A sound .gz lies beside the page, so inflating it by mistake would show in the text read
    // back at the end.
    cache.Write("a.htm.gz", GzipOf("left over"));
    host.arrivingFiles = {{"a.htm", "<html>page</html>"}};
    EXPECT_EQ(Fetch(HostProgram::ulvagent), 1);
    EXPECT_EQ(host.Sent(), "\nulvagent -a \"http://h.org/a.htm\" -f a.htm -c sz\n");
    EXPECT_EQ(std::count(host.receivePolicy.acceptedNames.begin(), host.receivePolicy.acceptedNames.end(), "a.htm.gz"),
              0);
    EXPECT_EQ(cache.Read("a.htm"), "<html>page</html>");
}

// A caller with a report gets the messages instead of message boxes, the
// size limit goes to the receive, and a file skipped for its size says so.
TEST_F(Exchange, AReportTakesTheMessagesAndTellsOfASkippedFile)
{
    ExchangeReport report;
    ExchangeContext context = HostExchangeContext(app, settings);
    context.report = &report;
    context.largestFile = 50000;
    settings.hostProgram = HostProgram::ulvagent;
    // The context was built before the program was chosen, so it is set here too. Fetch is not
    // used because it builds a context of its own, without the report.
    context.commands.program = HostProgram::ulvagent;

    SenderStartsAfter(10);
    host.arrivingFiles = {{"error.msg", "ulvagent could not fetch http://h.org/a.gif\n404 Not Found\n"}};
    EXPECT_EQ(HostFetch(host, context, cache.path(), "http://h.org/a.gif", "a.htm"), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(report.messages, (Texts{"404 Not Found"}));
    EXPECT_FALSE(report.skippedTooLarge);
    EXPECT_EQ(host.receivePolicy.largestSize, 50000);

    report = ExchangeReport{};
    FreshHost();
    SenderStartsAfter(10);
    // The limit is applied by the receive, and this status is how the exchange learns of it. The
    // flag is the only sign: no message is added and it is not a stop.
    host.transferStatus = ulvport::kTransferSkippedTooLarge;
    EXPECT_EQ(HostFetch(host, context, cache.path(), "http://h.org/a.gif", "a.htm"), 0);
    EXPECT_TRUE(report.skippedTooLarge);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(app.stopRequested);

    report = ExchangeReport{};
    FreshHost();
    host.portOpen = false;
    EXPECT_EQ(HostFetch(host, context, cache.path(), "http://h.org/a.gif", "a.htm"), 0);
    EXPECT_EQ(report.messages, (Texts{"You have not connected to internet yet!"}));
    EXPECT_TRUE(host.messages.empty());
}
