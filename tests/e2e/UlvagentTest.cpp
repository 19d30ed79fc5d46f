// host/ulvagent run by dash and by bash with each program it can fetch with,
// against the test site. The download command is a stand-in that keeps a copy
// of what it was asked to send.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "retrieval/core/CompressedArrival.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/SiteServer.h"
#include "tests/retrieval/TempDir.h"

namespace {

struct AgentSetup {
    const char* shell;
    const char* fetcher;
};

std::string PrintSetup(const ::testing::TestParamInfo<AgentSetup>& info)
{
    return std::string(info.param.shell) + "_" + info.param.fetcher;
}

class Ulvagent : public ::testing::TestWithParam<AgentSetup> {
protected:
    static void SetUpTestSuite()
    {
        site = new SiteServer();
        try {
            ftpSite = new SiteServer(SiteServer::Protocol::ftp);
        } catch (const std::exception&) {
            ftpSite = nullptr;  // python3-pyftpdlib is missing
        }
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
        delete ftpSite;
        ftpSite = nullptr;
    }

    void SetUp() override
    {
        for (const char* program : {GetParam().shell, GetParam().fetcher})
            if (RunProcess({"sh", "-c", std::string("command -v ") + program}).exitCode != 0)
                GTEST_SKIP() << program << " is not installed";
        std::filesystem::create_directories(root.File("home"));
        std::filesystem::create_directories(root.File("sent"));
        std::filesystem::create_directories(root.File("cwd"));
        const std::string sender = root.File("send-copy");
        std::ofstream(sender) << "#!/bin/sh\n"
                                 "for f; do case $f in -*) ;; *) cp \"$f\" \"$SENT/$f\"; printf '%s\\n' \"$f\" >>\"$SENT/.names\";; esac; done\n";
        ::chmod(sender.c_str(), 0755);
    }

    // Runs ulvagent with `args` in the account's current directory.
    ProcessResult Agent(std::vector<std::string> args, bool withSender = true, const std::string& path = "/usr/bin:/bin")
    {
        std::vector<std::string> argv = {GetParam().shell, SourceDir() + "/host/ulvagent"};
        argv.insert(argv.end(), args.begin(), args.end());
        if (withSender) {
            argv.push_back("-c");
            argv.push_back(root.File("send-copy") + " -b");
        }
        ProcessOptions options;
        options.workingDir = root.File("cwd");
        options.environment = {{"HOME", root.File("home")}, {"SENT", root.File("sent")},
                               {"ULVAGENT_FETCHER", GetParam().fetcher}, {"PATH", path}};
        return RunProcess(argv, options);
    }

    std::string Sent(const std::string& name) const { return root.Read("sent/" + name); }
    std::string SentNames() const { return root.Read("sent/.names"); }

    // Nothing left behind: the current directory and the agent's own directory are empty.
    void ExpectNothingLeft() const
    {
        EXPECT_TRUE(std::filesystem::is_empty(root.File("cwd")));
        const std::string own = root.File("home/.ulvagent");
        if (std::filesystem::exists(own)) {
            EXPECT_TRUE(std::filesystem::is_empty(own));
        }
    }

    // Fetches `address` and returns the requests the server got for it.
    std::vector<std::string> RequestsFor(const SiteServer& server, const std::string& address, const std::string& file)
    {
        const size_t before = server.Requests().size();
        Agent({"-a", address, "-f", file});
        const std::vector<std::string> all = server.Requests();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    static SiteServer* site;
    static SiteServer* ftpSite;
    TempDir root;
};

SiteServer* Ulvagent::site = nullptr;
SiteServer* Ulvagent::ftpSite = nullptr;

TEST_P(Ulvagent, FetchesAPageAndSendsItUnderTheGivenName)
{
    const ProcessResult r = Agent({"-a", site->Url("/page2.htm"), "-f", "html1.htm"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(SentNames(), "html1.htm\n");
    std::ifstream page(SourceDir() + "/tests/e2e/site/page2.htm", std::ios::binary);
    EXPECT_EQ(Sent("html1.htm"), std::string((std::istreambuf_iterator<char>(page)), {}));
    ExpectNothingLeft();
}

TEST_P(Ulvagent, FollowsARedirect)
{
    const ProcessResult r = Agent({"-a", site->Url("/redirect"), "-f", "r.htm"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(Sent("r.htm").find("<title>Page Two</title>"), std::string::npos);
}

struct FailureCase {
    const char* path;  // on the site, or a whole address; nullptr: a port where nothing listens
    const char* file;
    std::vector<const char*> secondLines;  // what the second line of error.msg may say
};

TEST_P(Ulvagent, SendsErrorMsgWhenTheFetchFails)
{
    const FailureCase cases[] = {
        {"/missing.htm", "m.htm", {"404 Not Found"}},
        {"/forbidden.htm", "f.htm", {"403 Forbidden"}},
        {nullptr, "c.htm", {"Could not connect to the server.", "Unable to connect to remote host."}},
        // The fetching program's own words, without its name or its pointer under the address.
        {"http://[zz]/x.htm", "u.htm",
         {"URL using bad/illegal format or missing URL", "wget failed with code 1.", "Unable to connect to remote host."}},
        {"htp://127.0.0.1/x.htm", "p.htm",
         {"Protocol \"htp\" not supported or disabled in libcurl", "wget failed with code 1.", "Unsupported URL scheme!"}},
    };
    for (const FailureCase& c : cases) {
        std::filesystem::remove_all(root.File("sent"));
        std::filesystem::create_directories(root.File("sent"));
        const std::string url = !c.path                                       ? std::string("http://127.0.0.1:1/x.htm")
                                : std::string(c.path).find("://") != std::string::npos ? std::string(c.path)
                                                                                        : site->Url(c.path);
        Agent({"-a", url, "-f", c.file});
        EXPECT_EQ(SentNames(), "error.msg\n") << url;
        const std::string expectedStart = "ulvagent could not fetch " + url + "\n";
        const std::string msg = Sent("error.msg");
        ASSERT_EQ(msg.substr(0, expectedStart.size()), expectedStart) << msg;
        const std::string second = msg.substr(expectedStart.size());
        bool known = false;
        for (const char* line : c.secondLines)
            known = known || second == std::string(line) + "\n";
        EXPECT_TRUE(known) << second;
    }
    ExpectNothingLeft();
}

// Brackets, braces and wildcards are characters of the address: a fetch is
// one request for exactly that address, whatever the fetching program.
TEST_P(Ulvagent, AnAddressWithPatternCharactersIsOneRequest)
{
    for (const char* path : {"/page[1-3].htm", "/{page2,index}.htm", "/[a-c]*.htm"}) {
        std::filesystem::remove_all(root.File("sent"));
        std::filesystem::create_directories(root.File("sent"));
        const std::vector<std::string> requests = RequestsFor(*site, site->Url(path), "g.htm");
        EXPECT_EQ(requests.size(), 1u) << path << ": " << testing::PrintToString(requests);
        EXPECT_EQ(SentNames(), "error.msg\n") << path;
        EXPECT_NE(Sent("error.msg").find("\n404 Not Found\n"), std::string::npos) << path << ": " << Sent("error.msg");
    }
    ExpectNothingLeft();
}

// Over FTP a fetch may ask about its file several times, but only ever about
// the one name the address gives: never a listing, never another file.
TEST_P(Ulvagent, AnFtpAddressWithPatternCharactersNamesOneFile)
{
    if (!ftpSite)
        GTEST_SKIP() << "the FTP test site needs python3-pyftpdlib";
    for (const std::string name : {"*.htm", "[ip]*.htm", "page[1-3].htm", "{page2,index}.htm"}) {
        const std::vector<std::string> requests = RequestsFor(*ftpSite, ftpSite->Url("/" + name), "g.htm");
        EXPECT_FALSE(requests.empty()) << name;
        for (const std::string& request : requests) {
            const std::string argument = request.substr(request.find(' ') + 1);
            EXPECT_EQ(argument.substr(argument.rfind('/') + 1), name) << testing::PrintToString(requests);
        }
    }
    ExpectNothingLeft();
}

TEST_P(Ulvagent, PostsInlineFormData)
{
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "post0.htm", "-p", "name=a%21b&x=1"});
    EXPECT_NE(Sent("post0.htm").find("POST=name=a%21b&amp;x=1"), std::string::npos) << Sent("post0.htm");
}

TEST_P(Ulvagent, PostsCollectedPiecesOnceThenForgetsThem)
{
    const std::string first(160, 'a');
    EXPECT_EQ(Agent({"-o", first}, false).exitCode, 0);
    EXPECT_EQ(Agent({"-o", "b"}, false).exitCode, 0);
    // The line Ulvane types: "-d  -c CMD -d".
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "post1.htm", "-d", "-c", root.File("send-copy"), "-d"}, false);
    EXPECT_NE(Sent("post1.htm").find("POST=" + first + "b<"), std::string::npos) << Sent("post1.htm");
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "post2.htm", "-d"});
    EXPECT_EQ(Sent("post2.htm").find(first), std::string::npos) << Sent("post2.htm");
    ExpectNothingLeft();
}

TEST_P(Ulvagent, AFetchWithoutDForgetsPiecesLeftByACutShortPost)
{
    Agent({"-o", "stale=1"}, false);
    Agent({"-a", site->Url("/page2.htm"), "-f", "p.htm"});
    Agent({"-o", "fresh=2"}, false);
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "q.htm", "-d"});
    EXPECT_NE(Sent("q.htm").find("POST=fresh=2<"), std::string::npos) << Sent("q.htm");
}

TEST_P(Ulvagent, NeverEvaluatesItsArguments)
{
    const std::string cwd = root.File("cwd");
    Agent({"-a", site->Url("/x$(touch MARKER1)`touch MARKER2`;touch MARKER3"), "-f", "a.htm"});
    Agent({"-a", site->Url("/page2.htm"), "-f", "b.htm", "-c", "touch MARKER4;" + root.File("send-copy")}, false);
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "p.htm", "-p", "$(touch MARKER5)"});
    Agent({"-o", "`touch MARKER6`"}, false);
    Agent({"-a", site->Url("/cgi-bin/echo.cgi"), "-f", "q.htm", "-d"});
    Agent({"-a", site->Url("/*"), "-f", "c.htm", "-c", "/bin/echo *"}, false);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
        EXPECT_EQ(entry.path().filename().string().find("MARKER"), std::string::npos) << entry.path();
    EXPECT_NE(Sent("q.htm").find("POST=`touch MARKER6`"), std::string::npos) << Sent("q.htm");
}

TEST_P(Ulvagent, RefusesWhatIsNotAnAddressOrABareName)
{
    for (const char* address : {"-cfg=/etc/passwd", "/etc/passwd", "file"}) {
        std::filesystem::remove_all(root.File("sent"));
        std::filesystem::create_directories(root.File("sent"));
        Agent({"-a", address, "-f", "a.htm"});
        EXPECT_EQ(SentNames(), "error.msg\n") << address;
        EXPECT_NE(Sent("error.msg").find("\nNot an internet address.\n"), std::string::npos) << address;
    }
    for (const char* file : {"../a.htm", "-rf", ".profile", "a b", "x;y"}) {
        std::filesystem::remove_all(root.File("sent"));
        std::filesystem::create_directories(root.File("sent"));
        Agent({"-a", site->Url("/page2.htm"), "-f", file});
        EXPECT_EQ(SentNames(), "error.msg\n") << file;
        EXPECT_NE(Sent("error.msg").find("\nNot a plain file name for the document.\n"), std::string::npos) << file;
    }
    ExpectNothingLeft();
}

TEST_P(Ulvagent, TakesBackTheBackslashPutBeforeAnExclamationMark)
{
    Agent({"-a", site->Url("/cgi-bin/echo.cgi?a\\!b"), "-f", "e.htm"});
    EXPECT_NE(Sent("e.htm").find("QUERY=a!b<"), std::string::npos) << Sent("e.htm");
}

TEST_P(Ulvagent, ShowsUsageForBadOptions)
{
    EXPECT_EQ(Agent({"-x"}, false).exitCode, 2);
    EXPECT_EQ(Agent({"-a", site->Url("/page2.htm")}, false).exitCode, 2);
    EXPECT_EQ(Agent({"-a", site->Url("/page2.htm"), "-f", "a.htm", "extra"}, false).exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(ShellsAndFetchers, Ulvagent,
                         ::testing::Values(AgentSetup{"dash", "curl"}, AgentSetup{"dash", "wget"},
                                           AgentSetup{"dash", "lynx"}, AgentSetup{"bash", "curl"},
                                           AgentSetup{"bash", "wget"}, AgentSetup{"bash", "lynx"}),
                         PrintSetup);

// -z: a page goes gzipped as FILE.gz and inflates to exactly what a plain
// fetch sends; a picture, a document already gzipped and error.msg go as
// they are; without gzip on the account the page goes plain.
TEST_P(Ulvagent, CompressesPagesWithZAndSendsTheRestAsItIs)
{
    Agent({"-a", site->Url("/big.htm"), "-f", "plain.htm"});
    const std::string page = Sent("plain.htm");
    ASSERT_EQ(page.size(), 20480u);
    ProcessResult r = Agent({"-a", site->Url("/big.htm"), "-f", "big.htm", "-z"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string gz = Sent("big.htm.gz");
    EXPECT_LT(gz.size(), page.size() / 5);
    const std::optional<std::vector<std::uint8_t>> inflated =
        InflateGzip(std::span(reinterpret_cast<const std::uint8_t*>(gz.data()), gz.size()));
    ASSERT_TRUE(inflated);
    EXPECT_TRUE(std::string(inflated->begin(), inflated->end()) == page);

    Agent({"-a", site->Url("/img/logo.gif"), "-f", "plain.gif"});
    Agent({"-a", site->Url("/img/logo.gif"), "-f", "logo.gif", "-z"});
    Agent({"-a", site->Url("/notes.gz"), "-f", "plain.gz"});
    Agent({"-a", site->Url("/notes.gz"), "-f", "notes.gz", "-z"});
    Agent({"-a", site->Url("/missing.htm"), "-f", "m.htm", "-z"});
    EXPECT_EQ(SentNames(), "plain.htm\nbig.htm.gz\nplain.gif\nlogo.gif\nplain.gz\nnotes.gz\nerror.msg\n");
    EXPECT_TRUE(Sent("logo.gif") == Sent("plain.gif"));
    EXPECT_TRUE(Sent("notes.gz") == Sent("plain.gz"));
    EXPECT_NE(Sent("error.msg").find("\n404 Not Found\n"), std::string::npos);
    ExpectNothingLeft();

    // An account without gzip: every tool the agent uses but gzip.
    const std::string bin = root.File("bin");
    std::filesystem::create_directories(bin);
    for (const char* tool : {GetParam().shell, "sh", "mkdir", "rm", "sed", "tr", "cut", "cat", "od", "wc", "tail", "grep", "cp",
                             "curl", "wget", "lynx"}) {
        const ProcessResult where = RunProcess({"sh", "-c", std::string("command -v ") + tool});
        std::string found = where.output.substr(0, where.output.find('\n'));
        if (where.exitCode == 0 && !found.empty())
            std::filesystem::create_symlink(found, bin + "/" + tool);
    }
    r = Agent({"-a", site->Url("/big.htm"), "-f", "nogz.htm", "-z"}, true, bin);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Sent("nogz.htm") == page) << SentNames();
    ExpectNothingLeft();
}

TEST(UlvagentScript, PassesShellcheckAsPosixSh)
{
    const ProcessResult probe = RunProcess({"sh", "-c", "command -v shellcheck"});
    if (probe.exitCode != 0)
        GTEST_SKIP() << "shellcheck is not installed";
    for (const char* dialect : {"sh", "dash", "bash"}) {
        const ProcessResult r = RunProcess({"shellcheck", "-s", dialect, SourceDir() + "/host/ulvagent",
                                            SourceDir() + "/tests/e2e/sim-start.sh", SourceDir() + "/tests/e2e/sim-stop.sh"});
        EXPECT_EQ(r.exitCode, 0) << dialect << "\n" << r.output;
    }
}

}  // namespace
