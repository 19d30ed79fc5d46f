// The receiver's policy for a fetch: only the asked-for file and the host's
// message files are taken, whatever else the sender offers is skipped and the
// sender moves on, and only the asked-for file may be continued. A session in
// which no file arrived is no success.
#include <gtest/gtest.h>

#include "EnginePair.h"
#include "MemoryFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvport::zmodem;
using ulvtest::MemoryFileStore;

namespace {

ReceivePolicy FetchPolicy(const std::string& file)
{
    ReceivePolicy policy;
    policy.acceptedNames = {file, "error.msg", "confirm.msg", "prompt.msg", "passwd.msg", "userpw.msg"};
    policy.resumeOnlyName = file;
    return policy;
}

struct Session {
    MemoryFileStore source, target;
    int senderStatus = kTransferRunning;
    int receiverStatus = kTransferRunning;
    std::vector<std::string> stored, skipped;
    int64_t moved = 0;
};

// Sends the source files in `order` to a receiver with `policy`.
void RunSession(Session& session, const std::vector<std::string>& order, const ReceivePolicy& policy, bool resume = false)
{
    SenderOptions sendOptions;
    sendOptions.paths = order;
    sendOptions.resume = resume;
    ReceiverOptions receiveOptions;
    receiveOptions.policy = policy;
    ZmodemSender sender(session.source, sendOptions, 0);
    ZmodemReceiver receiver(session.target, receiveOptions, 0);
    ulvtest::RunPair(sender, receiver);
    session.senderStatus = sender.Status();
    session.receiverStatus = receiver.Status();
    session.stored = receiver.StoredNames();
    session.skipped = receiver.SkippedNames();
    session.moved = receiver.Progress().sessionBytes;
}

} // namespace

TEST(ZmodemReceivePolicy, OnlyTheAskedForFileAndMessageFilesAreTaken)
{
    Session s;
    s.source.files = {{"index", "http://evil/ html9.htm\n"},
                      {"html3.htm", "<title>page</title>"},
                      {"dir/index", "again"},
                      {"error.msg", "Not found\n"},
                      {"notes.txt", "more"}};
    s.target.files["index"] = "http://a/ html1.htm\n";
    RunSession(s, {"index", "html3.htm", "dir/index", "error.msg", "notes.txt"}, FetchPolicy("html3.htm"));
    EXPECT_EQ(s.receiverStatus, kTransferSuccess);
    EXPECT_EQ(s.senderStatus, kTransferSuccess) << "a skipped file is no failure of the sender";
    EXPECT_EQ(s.stored, (std::vector<std::string>{"html3.htm", "error.msg"}));
    EXPECT_EQ(s.skipped, (std::vector<std::string>{"index", "index", "notes.txt"}));
    EXPECT_EQ(s.target.files["index"], "http://a/ html1.htm\n");
    EXPECT_EQ(s.target.files["html3.htm"], "<title>page</title>");
    EXPECT_EQ(s.target.files["error.msg"], "Not found\n");
    EXPECT_EQ(s.target.files.count("notes.txt"), 0u);
    for (const std::string& event : s.target.log)
        EXPECT_EQ(event.find("index"), std::string::npos) << event;  // never even opened
}

TEST(ZmodemReceivePolicy, NamesMatchWithoutRegardToCaseAndKeepTheAskedSpelling)
{
    Session s;
    s.source.files = {{"HTML3.HTM", "upper"}};
    RunSession(s, {"HTML3.HTM"}, FetchPolicy("html3.htm"));
    EXPECT_EQ(s.receiverStatus, kTransferSuccess);
    EXPECT_EQ(s.stored, std::vector<std::string>{"html3.htm"});
    EXPECT_EQ(s.target.files["html3.htm"], "upper");
}

TEST(ZmodemReceivePolicy, OnlyTheAskedForFileIsContinued)
{
    Session s;
    const std::string page(30000, 'p');
    s.source.files = {{"html3.htm", page}, {"error.msg", "a fresh message"}};
    s.target.files = {{"html3.htm", page.substr(0, 10000)}, {"error.msg", "stale"}};
    RunSession(s, {"html3.htm", "error.msg"}, FetchPolicy("html3.htm"), /*resume=*/true);
    EXPECT_EQ(s.receiverStatus, kTransferSuccess);
    EXPECT_EQ(s.target.files["html3.htm"], page);
    EXPECT_EQ(s.target.files["error.msg"], "a fresh message") << "not appended to the old file";
    EXPECT_EQ(s.moved, 20000 + 15);
}

TEST(ZmodemReceivePolicy, WithoutAPolicyEveryNameIsTakenAndEveryFileContinued)
{
    Session s;
    s.source.files = {{"index", "0123456789"}, {"b", "abcdef"}};
    s.target.files = {{"index", "01234"}, {"b", "abc"}};
    RunSession(s, {"index", "b"}, ReceivePolicy{}, /*resume=*/true);
    EXPECT_EQ(s.receiverStatus, kTransferSuccess);
    EXPECT_EQ(s.stored, (std::vector<std::string>{"index", "b"}));
    EXPECT_EQ(s.target.files["index"], "0123456789");
    EXPECT_EQ(s.target.files["b"], "abcdef");
    EXPECT_EQ(s.moved, 5 + 3);
}

// A session that ends with ZFIN counts as received only when a file arrived:
// nothing offered, or everything skipped, is a failure; a message file alone
// is a file received.
TEST(ZmodemReceivePolicy, ASessionWithoutAFileReceivedFails)
{
    struct Case {
        const char* label;
        std::vector<std::string> order;
        int expected;
    } cases[] = {
        {"no file offered", {}, kTransferNothingReceived},
        {"every file skipped", {"index", "notes.txt"}, kTransferNothingReceived},
        {"only a message file", {"index", "error.msg"}, kTransferSuccess},
        {"the page", {"html3.htm"}, kTransferSuccess},
    };
    for (const Case& c : cases) {
        Session s;
        s.source.files = {{"index", "x"}, {"notes.txt", "y"}, {"error.msg", "Not found"}, {"html3.htm", "p"}};
        RunSession(s, c.order, FetchPolicy("html3.htm"));
        EXPECT_EQ(s.receiverStatus, c.expected) << c.label;
        EXPECT_EQ(s.senderStatus, kTransferSuccess) << c.label;
    }
}

// A size limit: an offer announced as larger is skipped before any of it is
// sent, one of exactly the limit is taken, and a session whose only offer was
// too large ends with its own status.
TEST(ZmodemReceivePolicy, AnOfferLargerThanTheLimitIsSkippedBeforeItsData)
{
    struct Case {
        const char* label;
        std::size_t size;
        int expected;
        int64_t moved;
    } cases[] = {
        {"one byte under", 9999, kTransferSuccess, 9999},
        {"just the limit", 10000, kTransferSuccess, 10000},
        {"one byte over", 10001, kTransferSkippedTooLarge, 0},
        {"far over", 2000000, kTransferSkippedTooLarge, 0},
    };
    for (const Case& c : cases) {
        Session s;
        s.source.files = {{"pic.png", std::string(c.size, 'q')}};
        ReceivePolicy policy = FetchPolicy("pic.png");
        policy.largestSize = 10000;
        RunSession(s, {"pic.png"}, policy);
        EXPECT_EQ(s.receiverStatus, c.expected) << c.label;
        EXPECT_EQ(s.senderStatus, kTransferSuccess) << c.label << ": the sender moves on";
        EXPECT_EQ(s.moved, c.moved) << c.label;
        EXPECT_EQ(s.target.files.count("pic.png"), c.expected == kTransferSuccess ? 1u : 0u) << c.label;
    }
}

TEST(ZmodemReceivePolicy, AFileAfterATooLargeOneStillArrives)
{
    Session s;
    s.source.files = {{"pic.png", std::string(50000, 'q')}, {"error.msg", "Not found"}};
    ReceivePolicy policy = FetchPolicy("pic.png");
    policy.largestSize = 1000;
    RunSession(s, {"pic.png", "error.msg"}, policy);
    EXPECT_EQ(s.receiverStatus, kTransferSuccess);
    EXPECT_EQ(s.stored, std::vector<std::string>{"error.msg"});
    EXPECT_EQ(s.skipped, std::vector<std::string>{"pic.png"});
}
