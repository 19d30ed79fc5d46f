#include <gtest/gtest.h>

#include "retrieval/core/HostCommandLines.h"

namespace {

using Writes = std::vector<std::string>;

HostCommandSettings Host(HostProgram program, std::string dl = "", std::string rm = "", std::string prefix = "",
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
        FetchCase{HostProgram::Ulvagent, "", {"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f html3.htm -c sz", "\n"}},
        FetchCase{HostProgram::Ulvagent,
                  "sz -b",
                  {"", "\n", "ulvagent -a \"http://h.org/a.htm\" -f html3.htm -c \"sz -b\"", "\n"}},
        FetchCase{HostProgram::Lynx,
                  "",
                  {"", "\n", "lynx \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz html3.htm", "\n"}},
        FetchCase{HostProgram::Lynx,
                  "sz -b",
                  {"", "\n", "lynx \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz -b html3.htm", "\n"}},
        FetchCase{HostProgram::Www,
                  "",
                  {"", "\n", "www \"http://h.org/a.htm\" -source > html3.htm", "\n", "sz html3.htm", "\n"}},
        FetchCase{HostProgram::VaxLynx,
                  "",
                  {"", "\n", "\r\nassign/user html3.htm sys$output\r\n\r\n",
                   "lynx \"http://h.org/a.htm\" -source -dump\r\n\r\n", "sz html3.htm\r\n\r\n"}},
        FetchCase{HostProgram::VaxLynx,
                  "kermit -s",
                  {"", "\n", "\r\nassign/user html3.htm sys$output\r\n\r\n",
                   "lynx \"http://h.org/a.htm\" -source -dump\r\n\r\n", "kermit -s html3.htm\r\n\r\n"}},
        FetchCase{HostProgram::VaxWww,
                  "",
                  {"", "\n", "www \"http://h.org/a.htm\" -source -o html3.htm\r\n\r\n", "sz html3.htm\r\n\r\n"}}));

TEST(FetchCommand, SendsThePrefixFirstAndCutsSettingsAt21Characters)
{
    HostCommandSettings s = Host(HostProgram::Lynx, "sz -b -e -y -w 2048 -qX", "", "cd /tmp/x/y/z/w/v/u/t/s");
    const HostCommand command = BuildFetchCommand(s, kUrl, "html3.htm");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[0], "cd /tmp/x/y/z/w/v/u/t");
    EXPECT_EQ(command.writes[1], "\n");
    EXPECT_EQ(command.writes[4], "sz -b -e -y -w 2048 - html3.htm");
}

TEST(FetchCommand, IsRefusedWithoutAHostProgram)
{
    const HostCommand command = BuildFetchCommand(Host(HostProgram::None), kUrl, "html3.htm");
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
    EXPECT_TRUE(BuildFetchCommand(Host(HostProgram::Lynx), fits, "html3.htm").ok());
    const HostCommand refused = BuildFetchCommand(Host(HostProgram::Lynx), tooLong, "html3.htm");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(*refused.refusal, HostFailure::CommandTooLong);
    EXPECT_TRUE(HostFailureMessage(HostFailure::CommandTooLong, HostOperation::Fetch, true).has_value());
}

TEST(FetchCommand, NeverTypesAnOptionOrAnUnsafeFileName)
{
    EXPECT_EQ(*BuildFetchCommand(Host(HostProgram::Ulvagent), "-cfg=/tmp/x", "html3.htm").refusal,
              HostFailure::UnsafeAddress);
    for (const char* file : {"", "-rf", "a;b", "../x", "a b", ".profile", "x`y`"})
        EXPECT_EQ(*BuildFetchCommand(Host(HostProgram::Lynx), kUrl, file).refusal, HostFailure::UnsafeFileName)
            << file;
}

TEST(FetchCommand, MakesTheAddressSafeInsideItsQuotes)
{
    const HostCommand command =
        BuildFetchCommand(Host(HostProgram::Lynx), "http://h/`x`$y\"\\\n!", "html3.htm");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[2], "lynx \"http://h/%60x%60%24y%22%5C%0A\\!\" -source > html3.htm");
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
    ::testing::Values(RemovalCase{HostProgram::Lynx, "", "", {"\n unalias rm\n", "rm -f html3.htm", "\n", "", "\n"}},
                      RemovalCase{HostProgram::Www, "/bin/rm", "exit",
                                  {"\n unalias rm\n", "/bin/rm html3.htm", "\n", "exit", "\n"}},
                      RemovalCase{HostProgram::VaxLynx, "", "", {"\r\n", "del html3.htm", ";*\r\n", "", "\r\n"}},
                      RemovalCase{HostProgram::VaxWww, "delete", "logout",
                                  {"\r\n", "delete html3.htm", ";*\r\n", "logout", "\r\n"}},
                      RemovalCase{HostProgram::Ulvagent, "", "", {}}));

TEST(PostCommand, ShortDataGoesInlineWithP)
{
    const std::string data(159, 'a');
    const HostCommand command = BuildPostCommand(Host(HostProgram::Ulvagent, "", "", "PRE"), kUrl, "post0.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes,
              (Writes{"PRE", "\n", "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -p \"" + data + "\" -c sz", "\n"}));
}

TEST(PostCommand, DataOf160IsOnePieceThenTheDLine)
{
    const std::string data(160, 'b');
    const HostCommand command = BuildPostCommand(Host(HostProgram::Ulvagent), kUrl, "post0.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes, (Writes{"", "\n", "ulvagent -o \"" + data + "\"", "\n",
                                      "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -d  -c sz -d", "\n"}));
}

TEST(PostCommand, DataOf161IsPiecesOf160And1)
{
    const std::string data = std::string(160, 'c') + "d";
    const HostCommand command = BuildPostCommand(Host(HostProgram::Ulvagent, "sz -b"), kUrl, "post1.htm", data);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes,
              (Writes{"", "\n", "ulvagent -o \"" + std::string(160, 'c') + "\"", "\n", "ulvagent -o \"d\"", "\n",
                      "ulvagent -a \"http://h.org/a.htm\" -f post1.htm -d  -c \"sz -b\" -d", "\n"}));
}

TEST(PostCommand, EncodesWhatTheShellWouldReadInTheData)
{
    const HostCommand command =
        BuildPostCommand(Host(HostProgram::Ulvagent), kUrl, "post0.htm", "a=`x`&b=$(y)&c=\"!\\\n\xE9");
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command.writes[2],
              "ulvagent -a \"http://h.org/a.htm\" -f post0.htm -p \"a=%60x%60&b=%24(y)&c=%22%21%5C%0A%E9\" -c sz");
}

TEST(PostCommand, NeedsUlvagent)
{
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::VaxLynx), kUrl, "post0.htm", "a=1").refusal, HostFailure::FormOnVax);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::VaxWww), kUrl, "post0.htm", "a=1").refusal, HostFailure::FormOnVax);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::Lynx), kUrl, "post0.htm", "a=1").refusal,
              HostFailure::FormNeedsUlvagent);
    EXPECT_EQ(*BuildPostCommand(Host(HostProgram::Www), kUrl, "post0.htm", "a=1").refusal,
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

TEST(HostProgramNames, ReadTheSettingsWords)
{
    EXPECT_EQ(HostProgramFromName("ulvagent"), HostProgram::Ulvagent);
    EXPECT_EQ(HostProgramFromName("LYNX"), HostProgram::Lynx);
    EXPECT_EQ(HostProgramFromName("www"), HostProgram::Www);
    EXPECT_EQ(HostProgramFromName("vax_lynx"), HostProgram::VaxLynx);
    EXPECT_EQ(HostProgramFromName("vax_www"), HostProgram::VaxWww);
    EXPECT_EQ(HostProgramFromName("lynx2"), HostProgram::None);
    EXPECT_EQ(HostProgramFromName(""), HostProgram::None);
}

}  // namespace
