// The links of the hostile fixture page, made into host command lines the way
// a click makes them, typed into real shells: none may run a command of its
// own. The same links typed naively do, which shows that every one of them is
// really hostile.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/CacheNaming.h"
#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/LinkResolver.h"
#include "retrieval/core/ShellSafeText.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/ShellSession.h"
#include "tests/e2e/support/SiteServer.h"
#include "tests/retrieval/TempDir.h"

namespace {

std::string DecodeEntities(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semi == std::string::npos || semi - i > 8) {
            out += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        if (name == "quot") out += '"';
        else if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (!name.empty() && name[0] == '#') out += static_cast<char>(std::stoi(name.substr(1)));
        else out += text.substr(i, semi - i + 1);
        i = semi;
    }
    return out;
}

// The href values of a page, quoted either way, entities decoded.
std::vector<std::string> Hrefs(const std::string& page)
{
    std::vector<std::string> hrefs;
    for (size_t at = page.find("href="); at != std::string::npos; at = page.find("href=", at + 1)) {
        const char quote = page[at + 5];
        const size_t end = page.find(quote, at + 6);
        hrefs.push_back(DecodeEntities(page.substr(at + 6, end - at - 6)));
    }
    return hrefs;
}

std::string ReadSiteFile(const std::string& path)
{
    std::ifstream in(SourceDir() + "/tests/e2e/site/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

using Call = std::vector<std::string>;

class HostileLinks : public ::testing::Test {
protected:
    virtual bool RealPrograms() const { return true; }

    void SetUp() override
    {
        page = site.Url("/hostile/hostile.htm");
        links = Hrefs(ReadSiteFile("hostile/hostile.htm"));
        ASSERT_GE(links.size(), 12u);
    }

    // What a click does before anything is typed: resolve, then normalise.
    std::vector<std::string> ClickAddresses()
    {
        std::vector<std::string> addresses;
        for (const std::string& link : links) {
            const std::string absolute = link.find("://") != std::string::npos ? link.substr(0, 255) : ResolveLink(link, page);
            const NormalizedAddress n = NormalizeAddress(absolute);
            EXPECT_TRUE(n.accepted) << link;
            if (n.accepted)
                addresses.push_back(n.address);
        }
        return addresses;
    }

    // Every address fetched with each Unix host program, then posted as form
    // data (short and in pieces); returns the bytes and the calls they must make.
    std::string SessionBytes(std::vector<Call>& expected)
    {
        std::string bytes;
        CacheNamer namer;
        const std::vector<std::string> addresses = ClickAddresses();
        for (HostProgram program : {HostProgram::lynx, HostProgram::www, HostProgram::ulvagent}) {
            const HostCommandSettings settings{program, "", "", "", ""};
            for (const std::string& address : addresses) {
                const std::string file = namer.NewName(cache.path(), address, true);
                const HostCommand fetch = BuildFetchCommand(settings, address, file);
                EXPECT_TRUE(fetch.ok()) << address;
                bytes += fetch.Bytes();
                for (const std::string& line : BuildRemovalLines(settings, file))
                    bytes += line;
                if (program == HostProgram::ulvagent)
                    expected.push_back({"ulvagent", "-a", address, "-f", file, "-c", "sz"});
                else
                    expected.push_back({program == HostProgram::lynx ? "lynx" : "www", address, "-source"});
                expected.push_back({"sz", program == HostProgram::ulvagent ? "error.msg" : file});
            }
        }
        const HostCommandSettings agent{HostProgram::ulvagent, "", "", "", ""};
        for (const std::string& link : links) {
            const std::string data = "q=" + link;
            const HostCommand post = BuildPostCommand(agent, site.Url("/cgi-bin/echo.cgi"), "post0.htm", data);
            const HostCommand longPost =
                BuildPostCommand(agent, site.Url("/cgi-bin/echo.cgi"), "post1.htm", data + std::string(200, 'x'));
            EXPECT_TRUE(post.ok() && longPost.ok()) << link;
            bytes += post.Bytes() + longPost.Bytes();
            expected.push_back({"ulvagent", "-a", site.Url("/cgi-bin/echo.cgi"), "-f", "post0.htm", "-p",
                                ShellSafeFormData(data), "-c", "sz"});
            expected.push_back({"sz", "post0.htm"});
            const std::string safeLong = ShellSafeFormData(data + std::string(200, 'x'));
            for (size_t at = 0; at < safeLong.size(); at += kPostPieceLength)
                expected.push_back({"ulvagent", "-o", safeLong.substr(at, kPostPieceLength)});
            expected.push_back({"ulvagent", "-a", site.Url("/cgi-bin/echo.cgi"), "-f", "post1.htm", "-d", "-c", "sz", "-d"});
            expected.push_back({"sz", "post1.htm"});
        }
        return bytes;
    }

    // Types `bytes` into an interactive shell of the account.
    std::string TypeInto(const std::vector<std::string>& shell, const std::string& bytes)
    {
        ProcessOptions options;
        options.workingDir = account.home();
        options.environment = account.Environment();
        options.input = bytes + "\nexit\n";
        options.deadline = std::chrono::seconds(120);
        const ProcessResult result = RunProcess(shell, options);
        EXPECT_NE(result.exitCode, -1) << "the shell did not finish:\n" << result.output;
        return result.output;
    }

    SiteServer site;
    TempDir root;
    TempDir cache;
    ShellAccount account{root.path(), RealPrograms()};
    std::string page;
    std::vector<std::string> links;
};

void ExpectCalls(const std::vector<Call>& calls, const std::vector<Call>& expected, const std::string& transcript)
{
    for (size_t i = 0; i < std::min(calls.size(), expected.size()); ++i)
        ASSERT_EQ(calls[i], expected[i]) << "call " << i << ", session:\n" << transcript;
    EXPECT_EQ(calls.size(), expected.size());
}

const std::vector<std::string> kBash = {"bash", "--noprofile", "--norc", "-i"};
const std::vector<std::string> kDash = {"dash", "-i"};

TEST_F(HostileLinks, RunNothingInBashAndReachTheProgramsIntact)
{
    std::vector<Call> expected;
    const std::string bytes = SessionBytes(expected);
    const std::string transcript = TypeInto(kBash, bytes);
    EXPECT_EQ(account.Markers(), std::vector<std::string>{});
    ExpectCalls(account.Calls(), expected, transcript);
}

TEST_F(HostileLinks, RunNothingInDash)
{
    std::vector<Call> expected;
    const std::string bytes = SessionBytes(expected);
    const std::string transcript = TypeInto(kDash, bytes);
    EXPECT_EQ(account.Markers(), std::vector<std::string>{});
    ExpectCalls(account.Calls(), expected, transcript);
}

// The shells whose rules differ most from sh's: ksh, and csh and zsh, whose
// double quotes do not treat a backslash alike.
class HostileLinksInShell : public HostileLinks, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(HostileLinksInShell, RunNothingAndReachTheProgramsIntact)
{
    if (RunProcess({"sh", "-c", "command -v " + GetParam()[0]}).exitCode != 0)
        GTEST_SKIP() << GetParam()[0] << " is not installed";
    std::vector<Call> expected;
    const std::string bytes = SessionBytes(expected);
    const std::string transcript = TypeInto(GetParam(), bytes);
    EXPECT_EQ(account.Markers(), std::vector<std::string>{});
    ExpectCalls(account.Calls(), expected, transcript);
}

INSTANTIATE_TEST_SUITE_P(Shells, HostileLinksInShell,
                         ::testing::Values(std::vector<std::string>{"ksh", "-i"},
                                           std::vector<std::string>{"tcsh", "-f", "-i"},
                                           std::vector<std::string>{"zsh", "-f", "-i"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& shell) { return shell.param[0]; });

// The same session typed on the simulated account's terminal: readline and
// the terminal's line discipline see every byte.
TEST_F(HostileLinks, RunNothingOnTheAccountsTerminal)
{
    std::vector<Call> expected;
    const std::string bytes = SessionBytes(expected);
    PtyProcess host({"python3", SourceDir() + "/tests/e2e/host.py", "--home", account.home(), "--path-prepend",
                     account.tools(), "--env", "ULV_CALL_LOG=" + account.callLog(), "--env", "ULVAGENT_FETCHER=curl"});
    ASSERT_TRUE(host.Expect("login: "));
    host.Send("guest\r");
    ASSERT_TRUE(host.Expect("Password: "));
    host.Send("ulvane\r");
    ASSERT_TRUE(host.Expect("$ "));
    host.Send(bytes + "\nexit\n");
    ASSERT_TRUE(host.WaitExit(std::chrono::seconds(120))) << host.Seen();
    EXPECT_EQ(account.Markers(), std::vector<std::string>{});
    ExpectCalls(account.Calls(), expected, host.Seen());
}

// Typed without the treatment, a real lynx would get broken arguments and
// read the rest of the session as its keys: these use stand-ins.
class HostileLinksUntreated : public HostileLinks {
protected:
    bool RealPrograms() const override { return false; }
};

// The control: typed without our treatment, each link runs its command.
TEST_F(HostileLinksUntreated, TypedNaivelyEveryOneRunsItsCommand)
{
    std::string bytes;
    for (const std::string& link : links) {
        const std::string absolute = link.find("://") != std::string::npos ? link : ResolveLink(link, page);
        bytes += "lynx \"" + absolute + "\" -source > naive.htm\n";
    }
    TypeInto(kBash, bytes);
    std::vector<std::string> markers = account.Markers();
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers, (std::vector<std::string>{"MARKER-and", "MARKER-backquote", "MARKER-backslash", "MARKER-bang",
                                                 "MARKER-dollar", "MARKER-dotdot", "MARKER-entity", "MARKER-newline",
                                                 "MARKER-pipe", "MARKER-semicolon"}));
}

// Dropping '"' and '$' and escaping '!' alone still lets a backquote and a
// backslash before the closing quote through.
TEST_F(HostileLinksUntreated, QuoteAndDollarDroppingAloneIsNotEnough)
{
    std::string bytes;
    for (const std::string& link : links) {
        const std::string absolute = link.find("://") != std::string::npos ? link : ResolveLink(link, page);
        std::string treated;
        for (char c : absolute) {
            if (c == '"' || c == '$')
                continue;
            if (c == '!' && (treated.empty() || treated.back() != '\\'))
                treated += '\\';
            treated += c;
        }
        bytes += "lynx \"" + treated + "\" -source > partial.htm\n";
    }
    TypeInto(kBash, bytes);
    std::vector<std::string> markers = account.Markers();
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers, (std::vector<std::string>{"MARKER-backquote", "MARKER-backslash", "MARKER-dotdot"}));
}

}  // namespace
