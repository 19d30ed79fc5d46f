// The simulated shell account on a pseudo-terminal, the way an "exec:" line
// runs it: the login dialogue, the shell it leads to, and sz and ulvagent on
// the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/SiteServer.h"
#include "tests/retrieval/TempDir.h"

namespace {

const std::string kZrqinit = std::string("**\x18" "B00000000000000\r\x8a\x11");

class HostLogin : public ::testing::Test {
protected:
    std::vector<std::string> HostCommand(std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> argv = {"python3", SourceDir() + "/tests/e2e/host.py", "--home", home.path()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    void LogIn(PtyProcess& host)
    {
        ASSERT_TRUE(host.Expect("login: ")) << host.Seen();
        host.Send("guest\r");
        ASSERT_TRUE(host.Expect("Password: ")) << host.Seen();
        host.Send("ulvane\r");
        ASSERT_TRUE(host.Expect("$ ")) << host.Seen();
    }

    TempDir home;
};

TEST_F(HostLogin, AsksForLoginAndPasswordWithoutEchoingThePassword)
{
    PtyProcess host(HostCommand());
    ASSERT_TRUE(host.Expect("login: "));
    host.Send("guest\r");
    ASSERT_TRUE(host.Expect("Password: "));
    host.Send("wrong\r");
    ASSERT_TRUE(host.Expect("Login incorrect")) << host.Seen();
    ASSERT_TRUE(host.Expect("login: "));
    host.Send("guest\r");
    ASSERT_TRUE(host.Expect("Password: "));
    host.Send("ulvane\r");
    ASSERT_TRUE(host.Expect("$ ")) << host.Seen();
    EXPECT_EQ(host.Seen().find("wrong"), std::string::npos);
    EXPECT_EQ(host.Seen().find("ulvane\r"), std::string::npos);
}

TEST_F(HostLogin, GivesUpAfterThreeWrongPasswords)
{
    PtyProcess host(HostCommand());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(host.Expect("login: "));
        host.Send("guest\r");
        ASSERT_TRUE(host.Expect("Password: "));
        host.Send("nope\r");
    }
    EXPECT_TRUE(host.WaitExit());
    EXPECT_EQ(host.Seen().find("$ "), std::string::npos);
}

TEST_F(HostLogin, LeadsToAShellWithTheAccountsTerminalAndPrograms)
{
    PtyProcess host(HostCommand());
    LogIn(host);
    host.Send("echo \"T=$TERM H=$HOME P=$(pwd)\"; command -v ulvagent lynx sz rz\r");
    ASSERT_TRUE(host.Expect("/rz\r\n")) << host.Seen();
    const std::string& seen = host.Seen();
    EXPECT_NE(seen.find("T=vt100 H=" + home.path() + " P=" + home.path()), std::string::npos) << seen;
    EXPECT_NE(seen.find(SourceDir() + "/host/ulvagent\r\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("/lynx\r\n"), std::string::npos) << seen;
    host.Send("exit\r");
    EXPECT_TRUE(host.WaitExit());
}

TEST_F(HostLogin, SzOfASmallFileStartsWithZrqinit)
{
    home.Write("small.txt", "hello from the host\n");
    PtyProcess host(HostCommand());
    LogIn(host);
    host.Send("sz small.txt\r");
    ASSERT_TRUE(host.Expect(kZrqinit)) << host.Seen();
    // rz's part is not played here: cancel the sender and leave.
    host.Send(std::string(10, '\x18') + std::string(10, '\x08'));
    ASSERT_TRUE(host.Expect("$ ")) << host.Seen();
    host.Send("exit\r");
    EXPECT_TRUE(host.WaitExit());
}

// The host side of a fetch with the real programs: ulvagent fetches a page of
// the test site and sz sends it; rz on our side of the terminal receives it.
class UlvagentOnTheLine : public HostLogin {
protected:
    // Logs in, types the line, lets rz receive what comes, logs out.
    void FetchWithRz(const std::string& line)
    {
        PtyProcess host(HostCommand());
        LogIn(host);
        host.Send(line + "\r");
        ASSERT_TRUE(host.Expect("rz\r")) << host.Seen();
        EXPECT_EQ(host.RunOnTerminal({"rz", "-q"}, received.path()), 0);
        // rz may have read the prompt that followed sz as it finished: ask for another.
        host.Send("\r");
        ASSERT_TRUE(host.Expect("$ ")) << host.Seen();
        host.Send("exit\r");
        EXPECT_TRUE(host.WaitExit());
    }

    SiteServer site;
    TempDir received;
};

TEST_F(UlvagentOnTheLine, SendsAPageThatRzReceivesWhole)
{
    FetchWithRz("ulvagent -a \"" + site.Url("/big.htm") + "\" -f big.htm -c sz");
    const std::string page = received.Read("big.htm");
    EXPECT_EQ(page.size(), 20480u);
    EXPECT_NE(page.find("<title>A 20 KB Page</title>"), std::string::npos);
    EXPECT_FALSE(home.Has("big.htm"));  // ulvagent works in a directory of its own
}

TEST_F(UlvagentOnTheLine, SendsErrorMsgForAMissingPage)
{
    FetchWithRz("ulvagent -a \"" + site.Url("/missing.htm") + "\" -f missing.htm");
    EXPECT_FALSE(received.Has("missing.htm"));
    EXPECT_EQ(received.Read("error.msg"), "ulvagent could not fetch " + site.Url("/missing.htm") + "\n404 Not Found\n");
}

}  // namespace
