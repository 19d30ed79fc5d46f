#include <gtest/gtest.h>

#include "retrieval/core/HostExchangeContext.h"
#include "retrieval/core/HostCommandLines.h"

namespace {

using Writes = std::vector<std::string>;

HostCommandSettings Host(std::optional<HostProgram> program, std::string dl = "", std::string rm = "", std::string prefix = "",
                         std::string suffix = "")
{
    return HostCommandSettings{program, std::move(prefix), std::move(suffix), std::move(dl), std::move(rm)};
}

const char* const kUrl = "http://h.org/a.htm";

struct FetchCase {
    HostProgram program;
    const char* downloadCommand;
    Writes expected;
};

class FetchBytes : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchBytes, AreExactlyTheLinesOfTheHostProgram)
{
    const HostCommand command = BuildFetchCommand(Host(GetParam().program, GetParam().downloadCommand), kUrl, "html3.htm");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FetchBytes,
    ::testing::Values(
        FetchCase{HostProgram::ulvagent, "", {"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f html3.htm -c sz", "\n"}},
        FetchCase{HostProgram::ulvagent,
                  "sz -b",
                  {"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f html3.htm -c \"sz -b\"", "\n"}},
        FetchCase{HostProgram::lynx,
                  "",
                  {"", "\n", "lynx \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz html3.htm", "\n"}},
        FetchCase{HostProgram::lynx,
                  "sz -b",
                  {"", "\n", "lynx \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz -b html3.htm", "\n"}},
        FetchCase{HostProgram::www,
                  "",
                  {"", "\n", "www \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz html3.htm", "\n"}},
        FetchCase{HostProgram::vax_lynx,
                  "",
                  {"", "\n", "\r\nassign/user html3.htm sys$output\r\n\r\n",
                   "lynx \"http://h.org/a.htm\" -source -dump\r\n\r\n", "sz html3.htm\r\n\r\n"}},
        FetchCase{HostProgram::vax_lynx,
                  "kermit -s",
                  {"", "\n", "\r\nassign/user html3.htm sys$output\r\n\r\n",
                   "lynx \"http://h.org/a.htm\" -source -dump\r\n\r\n", "kermit -s html3.htm\r\n\r\n"}},
        FetchCase{HostProgram::vax_www,
                  "",
                  {"", "\n", "www \"http://h.org/a.htm\" -source -o html3.htm\r\n\r\n", "sz html3.htm\r\n\r\n"}}));

TEST(FetchCommand, SendsThePrefixFirstAndCutsSettingsAt21Characters)
{
    HostCommandSettings s = Host(HostProgram::lynx, "sz -b -e -y -w 2048 -qX", "", "cd /tmp/x/y/z/w/v/u/t/s");
    const HostCommand command = BuildFetchCommand(s, kUrl, "html3.htm");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[0], "cd /tmp/x/y/z/w/v/u/t");
    EXPECT_EQ(command.writes[1], "\n");
    EXPECT_EQ(command.writes[4], "sz -b -e -y -w 2048 - html3.htm");
}

TEST(FetchCommand, IsRefusedWithoutAHostProgram)
{
    const HostCommand command = BuildFetchCommand(Host(std::nullopt), kUrl, "html3.htm");
    ASSERT_FALSE(command.ok());
    EXPECT_EQ(*command.refusal, HostFailure::NoHostProgram);
    EXPECT_TRUE(command.writes.empty());
}

TEST(FetchCommand, IsRefusedWhenALineWouldPass255Characters)
{
    const std::string prefix = "http://h.org/";
    // "lynx \"" + url + "\" -source > html3.htm" is 27 characters besides the address.
    const std::string fits = prefix + std::string(228 - prefix.size(), 'a');
    const std::string tooLong = fits + "a";
    EXPECT_TRUE(BuildFetchCommand(Host(HostProgram::lynx), fits, "html3.htm").ok());
    const HostCommand refused = BuildFetchCommand(Host(HostProgram::lynx), tooLong, "html3.htm");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(*refused.refusal, HostFailure::CommandTooLong);
    EXPECT_TRUE(HostFailureMessage(HostFailure::CommandTooLong, HostOperation::Fetch, true).has_value());
}

TEST(FetchCommand, NeverTypesAnOptionOrAnUnsafeFileName)
{
    EXPECT_EQ(*BuildFetchCommand(Host(HostProgram::ulvagent), "-cfg=/tmp/x", "html3.htm").refusal,
              HostFailure::UnsafeAddress);
    for (const char* file : {"", "-rf", "a;b", "../x", "a b", ".profile", "x`y`"})
        EXPECT_EQ(*BuildFetchCommand(Host(HostProgram::lynx), kUrl, file).refusal, HostFailure::UnsafeFileName)
            << file;
}

TEST(FetchCommand, MakesTheAddressSafeInsideItsQuotes)
{
    const HostCommand command =
        BuildFetchCommand(Host(HostProgram::lynx), "http://h/`x`$y\"\\\n!", "html3.htm");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[2], "lynx \"http://h/%60x%60%24y%22%5C%0A%21\" -source > html3.htm");
}

struct RemovalCase {
    HostProgram program;
    const char* removeCommand;
    const char* suffix;
    Writes expected;
};

class RemovalBytes : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalBytes, AreExactlyTheLinesOfTheHostType)
{
    const auto& p = GetParam();
    EXPECT_EQ(BuildRemovalLines(Host(p.program, "", p.removeCommand, "", p.suffix), "html3.htm"), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RemovalBytes,
    ::testing::Values(RemovalCase{HostProgram::lynx, "", "", {"\n unalias rm\n", "rm -f html3.htm", "\n", "", "\n"}},
                      RemovalCase{HostProgram::www, "/bin/rm", "exit",
                                  {"\n unalias rm\n", "/bin/rm html3.htm", "\n", "exit", "\n"}},
                      RemovalCase{HostProgram::vax_lynx, "", "", {"\r\n", "del html3.htm", ";*\r\n", "", "\r\n"}},
                      RemovalCase{HostProgram::vax_www, "delete", "logout",
                                  {"\r\n", "delete html3.htm", ";*\r\n", "logout", "\r\n"}},
                      RemovalCase{HostProgram::ulvagent, "", "", {}}));

TEST(PostCommand, ShortDataGoesInlineWithP)
{
    const std::string data(159, 'a');
    const HostCommand command = BuildPostCommand(Host(HostProgram::ulvagent, "", "", "PRE"), kUrl, "post0.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes,
              (Writes{"PRE", "\n", "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -p \"" + data + "\" -c sz", "\n"}));
}

TEST(PostCommand, DataOf160IsOnePieceThenTheDLine)
{
    const std::string data(160, 'b');
    const HostCommand command = BuildPostCommand(Host(HostProgram::ulvagent), kUrl, "post0.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes, (Writes{"", "\n", "ulvagent -o \"" + data + "\"", "\n",
                                      "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -d  -c sz -d", "\n"}));
}

TEST(PostCommand, DataOf161IsPiecesOf160And1)
{
    const std::string data = std::string(160, 'c') + "d";
    const HostCommand command = BuildPostCommand(Host(HostProgram::ulvagent, "sz -b"), kUrl, "post1.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes,
              (Writes{"", "\n", "ulvagent -o \"" + std::string(160, 'c') + "\"", "\n", "ulvagent -o \"d\"", "\n",
                      "ulvagent -a \"http://h.org/a.htm\" -f post1.htm -d  -c \"sz -b\" -d", "\n"}));
}

TEST(PostCommand, EncodesWhatTheShellWouldReadInTheData)
{
    const HostCommand command =
        BuildPostCommand(Host(HostProgram::ulvagent), kUrl, "post0.htm", "a=`x`&b=$(y)&c=\"!\\\n\xE9");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[2],
              "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -p \"a=%60x%60&b=%24(y)&c=%22%21%5C%0A%E9\" -c sz");
}

TEST(PostCommand, NeedsUlvagent)
{
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::vax_lynx), kUrl, "post0.htm", "a=1").refusal, HostFailure::FormOnVax);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::vax_www), kUrl, "post0.htm", "a=1").refusal, HostFailure::FormOnVax);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::lynx), kUrl, "post0.htm", "a=1").refusal,
              HostFailure::FormNeedsUlvagent);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::www), kUrl, "post0.htm", "a=1").refusal,
              HostFailure::FormNeedsUlvagent);
}

TEST(StopBytes, AreCtrlCCanAndCtrlYForAFetchAndCtrlCDollarsForAPost)
{
    EXPECT_EQ(FetchStopWrites(), (Writes{"\x03\x03", "\x18\x18\x18", "\x03\x03", "\x18\x18\x18", "\x19\x19\x19"}));
    EXPECT_EQ(PostStopBytes(), std::string("\x03\x03\x24\x24"));
}

TEST(ReceiveName, IsGivenOnlyToTheProtocolsThatNeedIt)
{
    EXPECT_EQ(ReceiveNameFor(0, "a.htm"), "a.htm");
    EXPECT_EQ(ReceiveNameFor(2, "a.htm"), "a.htm");
    EXPECT_EQ(ReceiveNameFor(5, "a.htm"), "");
}

TEST(HostMessages, BatchRunsSilenceOnlyTheFetchsTwoMessages)
{
    using F = HostFailure;
    using O = HostOperation;
    EXPECT_FALSE(HostFailureMessage(F::NotConnected, O::Fetch, true));
    EXPECT_EQ(HostFailureMessage(F::NotConnected, O::Fetch, false), "You have not connected to internet yet!");
    EXPECT_EQ(HostFailureMessage(F::NotConnected, O::Post, true), "You have not connected to internet yet!");
    EXPECT_FALSE(HostFailureMessage(F::NoHostProgram, O::Fetch, true));
    EXPECT_EQ(HostFailureMessage(F::NoHostProgram, O::Fetch, false), "You are having Host Program problem!");
    EXPECT_EQ(HostFailureMessage(F::FormOnVax, O::Post, true), "Form is not supported in this version!");
    EXPECT_EQ(HostFailureMessage(F::FormNeedsUlvagent, O::Post, false),
              "You have to install the ulvagent program from\n Corvanta in your shell account\n in order to use this "
              "function!");
}

TEST(HostSettings, ComeFromTheApplicationSettings)
{
    AppSettings app;
    app.hostProgram = HostProgram::vax_www;
    app.hostCommandPrefix = "cd /tmp";
    app.hostCommandSuffix = "logout";
    app.hostDownloadCommand = "sz -b";
    app.hostRemoveCommand = "delete";
    const HostCommandSettings s = HostSettingsFrom(app);
    EXPECT_EQ(s.program, HostProgram::vax_www);
    EXPECT_EQ(s.prefix, "cd /tmp");
    EXPECT_EQ(s.suffix, "logout");
    EXPECT_EQ(s.downloadCommand, "sz -b");
    EXPECT_EQ(s.removeCommand, "delete");
    EXPECT_FALSE(s.compressPages);
    app.compressPages = true;
    EXPECT_TRUE(HostSettingsFrom(app).compressPages);
}

// With compression on, ulvagent's lines end in -z; no other program's lines
// change, and with it off every line is as it always was (the tables above).
TEST(CompressedPages, OnlyUlvagentLinesGainTheOption)
{
    HostCommandSettings on = Host(HostProgram::ulvagent);
    on.compressPages = true;
    EXPECT_EQ(BuildFetchCommand(on, kUrl, "html3.htm").writes,
              (Writes{"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f html3.htm -c sz -z", "\n"}));
    EXPECT_EQ(BuildPostCommand(on, kUrl, "post0.htm", "a=1").writes,
              (Writes{"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -p \"a=1\" -c sz -z", "\n"}));
    const std::string data(200, 'd');
    EXPECT_EQ(BuildPostCommand(on, kUrl, "post0.htm", data).writes.back(), "\n");
    EXPECT_EQ(BuildPostCommand(on, kUrl, "post0.htm", data).writes.end()[-2],
              "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -d  -c sz -d -z");
    for (HostProgram program : {HostProgram::lynx, HostProgram::www, HostProgram::vax_lynx, HostProgram::vax_www}) {
        HostCommandSettings other = Host(program);
        const HostCommand plain = BuildFetchCommand(other, kUrl, "html3.htm");
        other.compressPages = true;
        EXPECT_EQ(BuildFetchCommand(other, kUrl, "html3.htm").writes, plain.writes) << static_cast<int>(program);
    }
}

TEST(CompressedPages, TheOptionCountsTowardsTheLongestLine)
{
    HostCommandSettings on = Host(HostProgram::ulvagent);
    const std::string prefix = "http://h.org/";
    // "ulvagent -a \"" + url + "\" -f a.htm -c sz" is 29 characters besides the address.
    const std::string url = prefix + std::string(255 - 29 - prefix.size(), 'x');
    ASSERT_EQ(BuildFetchCommand(on, url, "a.htm").writes.at(2).size(), 255u);
    on.compressPages = true;
    EXPECT_EQ(BuildFetchCommand(on, url, "a.htm").refusal, HostFailure::CommandTooLong);
}

}  // namespace
