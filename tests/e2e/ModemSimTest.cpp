// The Hayes modem simulator (tests/e2e/modem.py) on a pseudo-terminal, the
// way an "exec:" line runs it: its commands, its numbers' plans, the account
// behind a connected call and the escape back to its commands.

#include <gtest/gtest.h>

#include "tests/e2e/support/Process.h"
#include "tests/retrieval/TempDir.h"

namespace {

class ModemSim : public ::testing::Test {
protected:
    std::vector<std::string> ModemCommand(std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> argv = {"python3", SourceDir() + "/tests/e2e/modem.py", "--home", home.path() + "/account",
                                         "--state", home.path() + "/calls.json"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    // The modem takes its terminal raw when it starts; the first answer
    // shows it has.
    static void Ready(PtyProcess& modem)
    {
        modem.Send("AT\r");
        ASSERT_TRUE(modem.Expect("OK\r\n")) << modem.Seen();
    }

    TempDir home;
};

TEST_F(ModemSim, AnswersItsCommands)
{
    PtyProcess modem(ModemCommand());
    Ready(modem);
    modem.Send("AT\r");
    ASSERT_TRUE(modem.Expect("AT\r\r\nOK\r\n")) << modem.Seen();
    modem.Send("ATS7=30\r");
    ASSERT_TRUE(modem.Expect("OK\r\n"));
    modem.Send("ats7?\r");
    ASSERT_TRUE(modem.Expect("\r\n030\r\n")) << modem.Seen();
    modem.Send("ATFOO\r");
    ASSERT_TRUE(modem.Expect("ERROR\r\n")) << modem.Seen();
    modem.Send("HELLO\r");
    ASSERT_TRUE(modem.Expect("ERROR\r\n"));
    modem.Send("ATE0V0\r");
    ASSERT_TRUE(modem.Expect("0\r")) << modem.Seen();
    modem.Send("ATZ\r");
    ASSERT_TRUE(modem.Expect("0\r")) << "no echo and a numeric result: " << modem.Seen();
    EXPECT_EQ(modem.Seen().find("ATZ"), std::string::npos);
    modem.Send("AT&F\n");
    ASSERT_TRUE(modem.Expect("\r\nOK\r\n")) << "a line feed ends a command too: " << modem.Seen();
}

TEST_F(ModemSim, EachNumberAnswersAsItsPlanSays)
{
    const std::pair<const char*, const char*> plans[] = {
        {"ATDT555-0101\r", "\r\nBUSY\r\n"},
        {"ATDP5550102\r\n", "\r\nNO DIAL TONE\r\n"},
        {"ATDT5550103\r", "\r\nNO CARRIER\r\n"},
        {"ATDT5559999\r", "\r\nNO CARRIER\r\n"},
    };
    PtyProcess modem(ModemCommand());
    Ready(modem);
    for (const auto& [dial, answer] : plans) {
        modem.Send(dial);
        ASSERT_TRUE(modem.Expect(answer)) << dial << modem.Seen();
    }
    modem.Send("ATDT5550104\r");
    ASSERT_TRUE(modem.Expect("\r\nRING\r\n"));
    ASSERT_TRUE(modem.Expect("\r\nRING\r\n")) << "once a second";
    modem.Send("\r");
    ASSERT_TRUE(modem.Expect("\r\nNO CARRIER\r\n")) << "a key abandons the call";
}

TEST_F(ModemSim, AConnectedCallCarriesTheAccountUntilItHangsUp)
{
    PtyProcess modem(ModemCommand({"--number", "5550100=connect:0"}));
    Ready(modem);
    // No guard time: the escape is the three "+" alone, so the test needs no clock.
    modem.Send("ATS12=0\r");
    ASSERT_TRUE(modem.Expect("OK\r\n"));
    modem.Send("ATDT5550100\r\n");
    ASSERT_TRUE(modem.Expect("\r\nCONNECT 14400/ARQ\r\n")) << modem.Seen();
    ASSERT_TRUE(modem.Expect("login: "));
    modem.Send("guest\r");
    ASSERT_TRUE(modem.Expect("Password: "));
    modem.Send("ulvane\r");
    ASSERT_TRUE(modem.Expect("$ ")) << modem.Seen();

    // "+++": the modem's commands, the call still up.
    modem.Send("+++");
    ASSERT_TRUE(modem.Expect("\r\nOK\r\n")) << modem.Seen();
    modem.Send("ATO\r");
    ASSERT_TRUE(modem.Expect("CONNECT 14400/ARQ\r\n"));
    modem.Send("echo back online\r");
    ASSERT_TRUE(modem.Expect("back online")) << modem.Seen();

    modem.Send("exit\r");
    ASSERT_TRUE(modem.Expect("\r\nNO CARRIER\r\n")) << modem.Seen();
    modem.Send("AT\r");
    ASSERT_TRUE(modem.Expect("\r\nOK\r\n"));
}

TEST_F(ModemSim, APlanCarriesOnAcrossModemsStartedForEachCall)
{
    const std::vector<std::string> plan = {"--number", "5550106=busy;connect:0"};
    {
        PtyProcess first(ModemCommand(plan));
        Ready(first);
        first.Send("ATDT5550106\r");
        ASSERT_TRUE(first.Expect("\r\nBUSY\r\n")) << first.Seen();
    }
    PtyProcess second(ModemCommand(plan));
    Ready(second);
    second.Send("ATDT5550106\r");
    ASSERT_TRUE(second.Expect("\r\nCONNECT 14400/ARQ\r\n")) << second.Seen();
    ASSERT_TRUE(second.Expect("login: "));
    second.Send("ATH");  // typed to the account's login, not the modem
    ASSERT_TRUE(second.Expect("ATH"));
}

} // namespace
