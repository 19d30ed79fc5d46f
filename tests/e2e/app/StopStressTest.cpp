// Stop Transfer at random moments of a fetch (while the shell starts the
// host program, while it fetches, during the ZMODEM transfer, around the
// removal lines), many times in a row on one shell account: after every stop
// the shell answers at its prompt and the next page comes. Each case runs
// its own account with its own seed; ULV_STOP_ROUNDS sets the rounds per case.

#include <QElapsedTimer>
#include <cstdlib>
#include <random>

#include "app/CPagoraApp.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

int RoundsPerCase()
{
    const char* rounds = std::getenv("ULV_STOP_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 10;
}

class StopAtRandom : public BrowserOnAccount, public ::testing::WithParamInterface<int> {};

TEST_P(StopAtRandom, TheShellSurvivesEveryStopAndTheNextFetchWorks)
{
    // 20 KB at 40 000 bytes per second: half a second of transfer.
    Start(QByteArray(), 40000);
    ASSERT_NO_FATAL_FAILURE(LogIn());
    TheApp().settings.useLocalCache = false;
    TheApp().settings.loadInlineImages = false;
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<int> stopAfterMs(0, 1600);
    const int rounds = RoundsPerCase();
    // The first round that goes wrong ends the case: the rounds after it would only repeat it.
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        const int delay = stopAfterMs(random);
        // Alternate the host programs: lynx's lines and ulvagent's differ in
        // what runs when the stop comes.
        TheApp().settings.hostProgram = round % 2 ? HostProgram::ulvagent : HostProgram::lynx;
        SCOPED_TRACE("round " + std::to_string(round) + ", stop after " + std::to_string(delay) + " ms");
        auto clock = std::make_shared<QElapsedTimer>();
        StopWhen([clock, delay] {
            if (!clock->isValid())
                clock->start();
            return clock->elapsed() >= delay;
        });
        OpenRemote(SiteUrl("/big.htm"));
        WaitUntilIdle();
        m_stopper.reset();
        m_messages.clear();

        // The exchange has seen the shell answer before it ended: the first
        // line the user types after the stop is read.
        EXPECT_EQ(ExpectShellAgain(), 1);
        OpenRemote(SiteUrl("/page2.htm"));
        WaitUntilIdle();
        EXPECT_EQ(Title(), "Page Two");
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
        m_messages.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StopAtRandom, ::testing::Range(1, 11));

}  // namespace
