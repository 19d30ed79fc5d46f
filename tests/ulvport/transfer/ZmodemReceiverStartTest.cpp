// How the receiver starts: after the caller read the first ZDLE, answering
// ZRQINIT only once the sender waits, and never answering a sender that gave up
// (whatever we send then is typed into the user's shell).
#include <gtest/gtest.h>

#include "MemoryFileStore.h"
#include "ulvport/core/transfer/ZmodemGoodbyeTail.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"

using namespace ulvport;
using namespace ulvport::zmodem;

namespace {

const std::string kZrqinit("**\x18" "B00000000000000\r\x8a\x11");
const std::string kZrinitStart("**\x18" "B01");

void Feed(ZmodemReceiver& receiver, const std::string& bytes, uint64_t now)
{
    receiver.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now);
}

} // namespace

TEST(ZmodemReceiverStart, AnswersZrqinitOnceTheLineIsQuiet)
{
    for (bool afterZdle : {false, true}) {
        ulvtest::MemoryFileStore files;
        ReceiverOptions options;
        options.zdleAlreadySeen = afterZdle;
        ZmodemReceiver receiver(files, options, 0);
        std::string early = receiver.TakeOutput(1000, 0);
        // Without the caller's ZDLE we speak first, as rz does.
        EXPECT_EQ(early.rfind(kZrinitStart, 0) == 0, !afterZdle);
        // The rest of the header, split anywhere.
        std::string rest = afterZdle ? kZrqinit.substr(3) : kZrqinit;
        Feed(receiver, rest.substr(0, 5), 10);
        Feed(receiver, rest.substr(5), 11);
        receiver.Tick(20);
        EXPECT_EQ(receiver.TakeOutput(1000, 20), "");  // not yet: more may follow
        receiver.Tick(60);
        EXPECT_EQ(receiver.TakeOutput(1000, 60).rfind(kZrinitStart, 0), 0u);
        EXPECT_FALSE(receiver.Finished());
    }
}

// The sender waits for the answer: the driver learns when the quiet spell
// ends, rather than answering at its next regular tick.
TEST(ZmodemReceiverStart, TellsTheDriverWhenTheAnswerIsDue)
{
    for (bool textFollows : {false, true}) {
        ulvtest::MemoryFileStore files;
        ZmodemReceiver receiver(files, ReceiverOptions{}, 0);
        receiver.TakeOutput(1000, 0);
        EXPECT_EQ(receiver.TickDueAtMs(), 0u);  // nothing waits on the clock yet
        Feed(receiver, kZrqinit + (textFollows ? "sz: cannot open /x\r\n" : ""), 11);
        const uint64_t due = receiver.TickDueAtMs();
        ASSERT_GT(due, 11u);
        receiver.Tick(due - 1);
        EXPECT_EQ(receiver.TakeOutput(1000, due - 1), "");
        EXPECT_FALSE(receiver.Finished());
        receiver.Tick(due);
        if (textFollows) {
            EXPECT_TRUE(receiver.Finished());  // the sender gave up: never answered
            EXPECT_EQ(receiver.TakeOutput(1000, due), "");
        } else {
            EXPECT_EQ(receiver.TakeOutput(1000, due).rfind(kZrinitStart, 0), 0u);
            EXPECT_FALSE(receiver.Finished());
        }
        EXPECT_EQ(receiver.TickDueAtMs(), 0u);
    }
}

TEST(ZmodemReceiverStart, SenderThatGaveUpIsNeverAnswered)
{
    // sz on a missing file: ZRQINIT, an error text, and (sometimes lost) CANs.
    for (bool cansArrive : {true, false}) {
        ulvtest::MemoryFileStore files;
        ReceiverOptions options;
        options.zdleAlreadySeen = true;
        ZmodemReceiver receiver(files, options, 0);
        std::string line = kZrqinit.substr(3) + "\r\nsz: cannot open /x: No such file or directory\r\n";
        if (cansArrive)
            line += std::string(10, '\x18') + std::string(10, '\b');
        Feed(receiver, line, 5);
        for (uint64_t now = 10; now < 2000 && !receiver.Finished(); now += 50)
            receiver.Tick(now);
        EXPECT_TRUE(receiver.Finished());
        EXPECT_EQ(receiver.Status(), kTransferRemoteCancelled);
        EXPECT_EQ(receiver.TakeOutput(1000, 2000), "");
        EXPECT_TRUE(files.log.empty());
    }
}

TEST(ZmodemReceiverStart, LeftoverAfterTheSessionIsNotConsumed)
{
    ulvtest::MemoryFileStore files;
    ZmodemReceiver receiver(files, ReceiverOptions{}, 0);
    receiver.TakeOutput(1000, 0);
    std::string fin("**\x18" "B0800000000022d\r\x8a");
    std::string line = fin + "OO$ prompt";
    size_t used = receiver.Receive(reinterpret_cast<const uint8_t*>(line.data()), line.size(), 1);
    EXPECT_TRUE(receiver.Finished());
    EXPECT_EQ(receiver.Status(), kTransferNothingReceived);  // a goodbye without a file
    EXPECT_EQ(line.substr(used), "$ prompt");  // the shell's prompt is the terminal's
    EXPECT_EQ(receiver.TakeOutput(1000, 1).rfind("**\x18" "B08", 0), 0u);  // ZFIN answered once
}

TEST(ZmodemReceiverStart, NoZmodemProgramOnTheOtherSideEndsWithoutTypingMore)
{
    // Download clicked with no sz running: the shell answers our ZRINIT with text.
    ulvtest::MemoryFileStore files;
    ZmodemReceiver receiver(files, ReceiverOptions{}, 0);
    EXPECT_EQ(receiver.TakeOutput(1000, 0).rfind(kZrinitStart, 0), 0u);
    Feed(receiver, "bash: **B0100000023be50: command not found\r\nme@host:~$ ", 100);
    std::string typed;
    for (uint64_t now = 150; now < 60000 && !receiver.Finished(); now += 50) {
        receiver.Tick(now);
        typed += receiver.TakeOutput(1000, now);
    }
    EXPECT_EQ(receiver.Status(), kTransferRemoteCancelled);
    EXPECT_EQ(typed, "");
}

// sz's exit flush often throws its "OO" away: the receiver ends with the
// bytes at hand once ZFIN is answered, and says how much of "OO" may follow.
TEST(ZmodemReceiverStart, EndsAtTheAnsweredZfinWithoutWaitingForOO)
{
    const std::string fin("**\x18" "B0800000000022d\r\x8a");
    struct Case {
        std::string after;
        int lettersDue;
        std::string left;  // what the terminal gets
    };
    const Case cases[] = {
        {"", 2, ""},
        {"\x11", 2, ""},  // the header's own end, nothing else yet
        {"O", 1, ""},
        {"OO", 0, ""},
        {"OO$ ", 0, "$ "},
        {"$ ", 0, "$ "},  // "OO" lost: the prompt came instead
    };
    for (const Case& c : cases) {
        ulvtest::MemoryFileStore files;
        ZmodemReceiver receiver(files, ReceiverOptions{}, 0);
        receiver.TakeOutput(1000, 0);
        const std::string line = fin + c.after;
        const size_t used = receiver.Receive(reinterpret_cast<const uint8_t*>(line.data()), line.size(), 1);
        EXPECT_TRUE(receiver.Finished()) << c.after;  // no Tick: nothing waits on the clock
        EXPECT_EQ(receiver.GoodbyeLettersDue(), c.lettersDue) << c.after;
        EXPECT_EQ(line.substr(used), c.left) << c.after;
        EXPECT_EQ(receiver.TakeOutput(1000, 1).rfind("**\x18" "B08", 0), 0u);  // ZFIN answered
    }
}

// What is left of the goodbye after the receiver ended is dropped, and
// nothing else: the shell's prompt, and anything once the wait is over.
TEST(ZmodemGoodbyeTail, DropsOnlyWhatIsLeftOfTheGoodbye)
{
    struct Case {
        int lettersDue;
        std::vector<std::string> pieces;
        uint64_t at;
        std::string kept;  // what reaches the terminal
    };
    const Case cases[] = {
        {2, {"OO$ "}, 10, "$ "},
        {2, {"\x11", "O", "O", "$ "}, 10, "$ "},
        {2, {"\r\x8aOO\r\n$ "}, 10, "\r\n$ "},  // line ends after a letter are the shell's
        {1, {"OO$ "}, 10, "O$ "},
        {2, {"$ OO"}, 10, "$ OO"},
        {2, {"Output"}, 10, "utput"},  // at most the letters due
        {2, {"OO"}, 1000, "OO"},       // too late: a program's own text
        {0, {"OO"}, 10, "OO"},
    };
    for (const Case& c : cases) {
        ZmodemGoodbyeTail tail;
        tail.Expect(c.lettersDue, 1000);
        std::string kept;
        for (const std::string& piece : c.pieces) {
            const auto* data = reinterpret_cast<const uint8_t*>(piece.data());
            kept += piece.substr(tail.Take(data, piece.size(), c.at));
        }
        EXPECT_EQ(kept, c.kept) << c.pieces.front();
        EXPECT_FALSE(tail.Expecting() && kept.size() > 0) << c.pieces.front();
    }
}
