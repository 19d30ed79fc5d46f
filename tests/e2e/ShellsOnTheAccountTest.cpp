// The fetch lines typed on the simulated account's terminal under each shell
// a host may give its users. Inside double quotes the shells disagree about
// "\!" (bash, dash and ksh keep the backslash, tcsh and zsh drop it) and the
// interactive ones expand history at "!": an address must reach the host
// program, and through it the web site, meaning the same under all of them.

#include <gtest/gtest.h>

#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/HostCommandLines.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/ShellSession.h"
#include "tests/e2e/support/SiteServer.h"
#include "tests/retrieval/TempDir.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class ShellOnTheAccount : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (RunProcess({"sh", "-c", std::string("command -v ") + GetParam()}).exitCode != 0)
            GTEST_SKIP() << GetParam() << " is not installed";
    }

    // Logs in with the shell of the test and types `bytes`; the calls of the
    // host programs, once the shell has run every line.
    std::vector<std::vector<std::string>> TypeOnTheTerminal(const std::string& bytes)
    {
        PtyProcess host({"python3", SourceDir() + "/tests/e2e/host.py", "--home", account.home(), "--shell", GetParam(),
                         "--path-prepend", account.tools(), "--env", "ULV_CALL_LOG=" + account.callLog(), "--env",
                         "ULVAGENT_FETCHER=curl"});
        EXPECT_TRUE(host.Expect("login: "));
        host.Send("guest\r");
        EXPECT_TRUE(host.Expect("Password: "));
        host.Send("ulvane\r");
        EXPECT_TRUE(host.Expect("Last login: never"));
        // The quotes keep the echo of the line from matching what it prints.
        host.Send(bytes + "echo ALL''-DONE\n");
        EXPECT_TRUE(host.Expect("ALL-DONE", std::chrono::seconds(60))) << host.Seen();
        host.Send("exit\n");
        EXPECT_TRUE(host.WaitExit()) << host.Seen();
        return account.Calls();
    }

    SiteServer site;
    TempDir root;
    ShellAccount account{root.path()};
};

TEST_P(ShellOnTheAccount, AnExclamationMarkInAnAddressMeansTheSameToEveryProgram)
{
    const std::vector<std::string> addresses = {site.Url("/cgi-bin/echo.cgi?a!b!!c"), site.Url("/x!.htm")};
    std::string bytes;
    for (HostProgram program : {HostProgram::lynx, HostProgram::www, HostProgram::ulvagent}) {
        const HostCommandSettings settings{program, "", "", "", ""};
        for (const std::string& address : addresses) {
            const NormalizedAddress clicked = NormalizeAddress(address);
            ASSERT_TRUE(clicked.accepted) << address;
            const HostCommand fetch = BuildFetchCommand(settings, clicked.address, "html1.htm");
            ASSERT_TRUE(fetch.ok()) << address;
            bytes += fetch.Bytes();
            for (const std::string& line : BuildRemovalLines(settings, "html1.htm"))
                bytes += line;
        }
    }
    std::vector<std::string> received;
    for (const std::vector<std::string>& call : TypeOnTheTerminal(bytes)) {
        if (call[0] == "lynx" || call[0] == "www")
            received.push_back(call.at(1));
        else if (call[0] == "ulvagent")
            received.push_back(call.at(2));
    }
    ASSERT_EQ(received.size(), 6u) << testing::PrintToString(received);
    for (size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(PercentDecoded(received[i]), addresses[i % 2]) << received[i];

    // lynx and ulvagent fetch from the site; www here is a stand-in.
    std::vector<std::string> asked;
    for (const std::string& request : site.Requests())
        asked.push_back(PercentDecoded(request));
    const std::vector<std::string> expected = {"GET /cgi-bin/echo.cgi?a!b!!c", "GET /x!.htm",
                                               "GET /cgi-bin/echo.cgi?a!b!!c", "GET /x!.htm"};
    EXPECT_EQ(asked, expected);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellOnTheAccount, ::testing::Values("bash", "dash", "ksh", "tcsh", "zsh"),
                         [](const ::testing::TestParamInfo<const char*>& shell) { return std::string(shell.param); });

}  // namespace
