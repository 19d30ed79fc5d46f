// The host exchange of the retrieval core against the simulated account: the
// command lines typed into its login shell, real lynx, ulvagent and sz there,
// real rz on our end receiving into a cache directory.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/CacheNaming.h"
#include "retrieval/core/HostExchangeContext.h"
#include "retrieval/core/HostExchange.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/PtyHostLine.h"
#include "tests/e2e/support/SiteServer.h"
#include "tests/retrieval/TempDir.h"

namespace {

std::string SiteFile(const std::string& path)
{
    std::ifstream in(SourceDir() + "/tests/e2e/site/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Ends a test that hangs, from the start of its fixture to the end of its
// clean-up, instead of leaving it to the CTest timeout with nothing to go on.
// While the host runs, the message shows what its terminal showed.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "test hung %s\n", m_host ? "; the terminal showed:" : "outside the test body");
                  if (m_host)
                      std::fprintf(stderr, "%s\n", m_host->Seen().c_str());
                  std::_Exit(1);
              }
          })
    {
    }
    void Watch(const PtyProcess* host)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_host = host;
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    const PtyProcess* m_host = nullptr;
    std::thread m_thread;
};

class ExchangeOnAccount : public ::testing::Test {
protected:
    void SetUp() override
    {
        watchdog.Watch(&host);
        ASSERT_TRUE(host.Expect("login: "));
        host.Send("guest\r");
        ASSERT_TRUE(host.Expect("Password: "));
        host.Send("ulvane\r");
        ASSERT_TRUE(host.Expect("$ ")) << host.Seen();
        app.progressText = "Downloading HTML file: from internet ... ";
    }
    void TearDown() override { watchdog.Watch(nullptr); }

    int Fetch(HostProgram program, const std::string& path, const std::string& file)
    {
        settings.hostProgram = program;
        app.stopRequested = false;
        const int result = HostFetch(line, HostExchangeContext(app, settings), cache.path(), site.Url(path), file);
        EXPECT_FALSE(line.gaveUp) << "the host never started sz:\n" << host.Seen();
        return result;
    }

    // Waits until the shell is back at its prompt with nothing left to run.
    // A program that leaves late flushes its terminal and may swallow a line
    // typed meanwhile, so the question is asked again.
    void ExpectPromptAgain()
    {
        bool answered = false;
        for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
            host.Send("echo READY-$((40+2))\r");
            answered = host.Expect("READY-42\r\n", std::chrono::seconds(3));
        }
        ASSERT_TRUE(answered) << host.Seen();
    }

    Watchdog watchdog{std::chrono::seconds(100)};  // first: it outlives the rest
    SiteServer site;
    TempDir home;
    TempDir cache;
    SessionState app;
    AppSettings settings;
    PtyProcess host{{"python3", SourceDir() + "/tests/e2e/host.py", "--home", home.path()}};
    PtyHostLine line{host, app, cache.path()};
};

TEST_F(ExchangeOnAccount, LynxFetchesAPageIntoTheCacheAndRemovesTheHostCopy)
{
    EXPECT_EQ(Fetch(HostProgram::lynx, "/page2.htm", "page2.htm"), 1) << host.Seen();
    EXPECT_EQ(cache.Read("page2.htm"), SiteFile("page2.htm"));
    EXPECT_TRUE(line.messages.empty());
    ExpectPromptAgain();
    EXPECT_FALSE(home.Has("page2.htm"));
}

TEST_F(ExchangeOnAccount, UlvagentFetchesAnImageAndAPageInARow)
{
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/img/logo.gif", "logo.gif"), 1) << host.Seen();
    EXPECT_EQ(cache.Read("logo.gif").substr(0, 6), "GIF87a");
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/sub/page3.htm", "page3.htm"), 1) << host.Seen();
    EXPECT_EQ(cache.Read("page3.htm"), SiteFile("sub/page3.htm"));
}

// Pages compressed on the host: ulvagent -z sends FILE.gz, rz receives it,
// and the exchange inflates it into the cache file; a picture comes as it is.
TEST_F(ExchangeOnAccount, UlvagentWithZSendsPagesGzippedAndTheCacheHoldsThemPlain)
{
    settings.compressPages = true;
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/big.htm", "big.htm"), 1) << host.Seen();
    const std::string page = cache.Read("big.htm");
    EXPECT_EQ(page.size(), 20480u);
    EXPECT_EQ(page.rfind("<html><head><title>A 20 KB Page</title>", 0), 0u);
    EXPECT_FALSE(cache.Has("big.htm.gz"));
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/img/logo.gif", "logo.gif"), 1) << host.Seen();
    EXPECT_EQ(cache.Read("logo.gif").substr(0, 6), "GIF87a");
    EXPECT_TRUE(line.messages.empty());

    settings.compressPages = false;  // the older call, as typed before -z
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/big.htm", "plain.htm"), 1) << host.Seen();
    EXPECT_TRUE(cache.Read("plain.htm") == page);
}

TEST_F(ExchangeOnAccount, UlvagentReportsA404WithItsErrorMsgLine)
{
    EXPECT_EQ(Fetch(HostProgram::ulvagent, "/missing.htm", "missing.htm"), 0);
    EXPECT_EQ(line.messages, std::vector<std::string>{"404 Not Found"});
    EXPECT_FALSE(cache.Has("missing.htm"));
    EXPECT_FALSE(cache.Has("error.msg"));
}

TEST_F(ExchangeOnAccount, AnEmptyPageThroughLynxGivesTheEmptyFileMessage)
{
    EXPECT_EQ(Fetch(HostProgram::lynx, "/empty.htm", "empty.htm"), 0);
    EXPECT_EQ(line.messages,
              std::vector<std::string>{"File downloaded is empty! Please check Lynx Program\nin your shell account."});
}

TEST_F(ExchangeOnAccount, AFormPostedInPiecesReachesTheServerWhole)
{
    settings.hostProgram = HostProgram::ulvagent;
    const std::string data = "comment=" + std::string(300, 'z') + "%21";
    EXPECT_EQ(HostPost(line, HostExchangeContext(app, settings), cache.path(), site.Url("/cgi-bin/echo.cgi"), "post0.htm", data), 1) << host.Seen();
    EXPECT_NE(cache.Read("post0.htm").find("POST=" + data + "<"), std::string::npos) << cache.Read("post0.htm");
}

TEST_F(ExchangeOnAccount, StopDuringALongFetchLeavesNoEntryAndTheNextFetchWorks)
{
    line.stopAfter = std::chrono::milliseconds(800);
    CacheNamer namer;
    const std::string slowName = namer.NewName(cache.path(), site.Url("/slow.htm"), true);
    EXPECT_EQ(Fetch(HostProgram::lynx, "/slow.htm", slowName), 0);
    EXPECT_TRUE(line.messages.empty());
    EXPECT_FALSE(CacheLookup(cache.path(), site.Url("/slow.htm")));

    ExpectPromptAgain();
    line.stopAfter = std::chrono::milliseconds(0);
    EXPECT_EQ(Fetch(HostProgram::lynx, "/page2.htm", "page2.htm"), 1) << host.Seen();
    EXPECT_EQ(cache.Read("page2.htm"), SiteFile("page2.htm"));
}

}  // namespace
