// The Dialing dialog's passes on simulated time: every tick is a call of Tick
// with what the modem sent since the one before.

#include <gtest/gtest.h>

#include <algorithm>

#include "comm/core/dialer/DialerMachine.h"

using dialer::DialerMachine;
using dialer::Step;
using dialer::Steps;
using Kind = Step::Kind;

namespace {

std::string LastText(const Steps& steps, Kind kind)
{
    std::string text;
    for (const Step& step : steps)
        if (step.kind == kind)
            text = step.text;
    return text;
}

bool Has(const Steps& steps, Kind kind)
{
    return std::any_of(steps.begin(), steps.end(), [kind](const Step& s) { return s.kind == kind; });
}

std::string Sent(const Steps& steps)
{
    std::string sent;
    for (const Step& step : steps)
        if (step.kind == Kind::Send)
            sent += step.text;
    return sent;
}

struct DialerMachineTest : ::testing::Test {
    AppSettings settings;
    DialerMachine machine{settings, "5550101"};

    // Opens the dialog and runs the posted first Redial with the port open.
    Steps FirstPass()
    {
        const Steps open = machine.Open();
        EXPECT_TRUE(Has(open, Kind::PostRedial));
        return machine.Redial(true);
    }
};

TEST_F(DialerMachineTest, BusyWithOnePassGivesUpAndRedialDialsAgain)
{
    settings.redialCount = 1;
    const Steps pass = FirstPass();
    EXPECT_EQ(LastText(pass, Kind::FirstLine), "5550101 (pass #1)");
    EXPECT_EQ(LastText(pass, Kind::Status), "Status: dialing ...");
    EXPECT_TRUE(Has(pass, Kind::StartTimer));

    const Steps busy = machine.Tick("\r\nBUSY\r\n");
    EXPECT_EQ(LastText(busy, Kind::Status), "Status: busy.");
    EXPECT_EQ(LastText(busy, Kind::StatusBar), "Busy");
    EXPECT_TRUE(Has(busy, Kind::ClosePort));
    EXPECT_TRUE(Has(busy, Kind::KillTimer));
    EXPECT_TRUE(Has(busy, Kind::PostRedial));

    const Steps over = machine.Redial(true);
    EXPECT_EQ(LastText(over, Kind::Status), "Status: give up.");
    EXPECT_EQ(over.back(), (Step{Kind::EnableRedial, "", 1}));
    EXPECT_EQ(machine.Pass(), 0);
    EXPECT_FALSE(Has(over, Kind::Send));

    const Steps again = machine.Redial(true);
    EXPECT_EQ(LastText(again, Kind::FirstLine), "5550101 (pass #1)");
    EXPECT_EQ(Sent(again), "ATDT5550101\r\n");
}

TEST_F(DialerMachineTest, RingEverySecondEndsThePassOnTheTimeOutTick)
{
    settings.dialTimeout = 3;
    FirstPass();
    for (int tick = 1; tick <= 2; ++tick) {
        const Steps ring = machine.Tick("\r\nRING\r\n");
        EXPECT_EQ(LastText(ring, Kind::Status), "Status: ringing ...") << "tick " << tick;
        EXPECT_EQ(LastText(ring, Kind::StatusBar), "Ringing");
        EXPECT_FALSE(Has(ring, Kind::PostRedial));
    }
    const Steps third = machine.Tick("\r\nRING\r\n");
    EXPECT_EQ(LastText(third, Kind::Status), "Status: time out.");
    EXPECT_TRUE(Has(third, Kind::PostRedial));
    EXPECT_EQ(machine.Redial(true).size() > 0, true);
    EXPECT_EQ(machine.Pass(), 2);
}

TEST_F(DialerMachineTest, SilenceCountsLikeRinging)
{
    settings.dialTimeout = 3;
    FirstPass();
    EXPECT_EQ(LastText(machine.Tick(""), Kind::StatusBar), "Dialing");
    machine.Tick("");
    EXPECT_EQ(LastText(machine.Tick(""), Kind::Status), "Status: time out.");
}

TEST_F(DialerMachineTest, ConnectShowsThirteenCharactersAndClosesWithTheLineOpen)
{
    FirstPass();
    const Steps connect = machine.Tick("\r\nconnect 14400/ARQ\r\n");
    EXPECT_EQ(LastText(connect, Kind::StatusBar), "CONNECT 14400");
    EXPECT_EQ(LastText(connect, Kind::Display), "\r\nCONNECT 14400\r\n\r\n");
    EXPECT_EQ(LastText(connect, Kind::Status), "Status: connect!");
    EXPECT_TRUE(Has(connect, Kind::Connected));
    EXPECT_TRUE(Has(connect, Kind::Beep));
    EXPECT_EQ(connect.back().kind, Kind::CloseDialog);
    EXPECT_FALSE(Has(connect, Kind::ClosePort));
    EXPECT_FALSE(machine.TimerRunning());
}

TEST_F(DialerMachineTest, WhatFollowsTheConnectLineInTheSameReadIsShownAsItCame)
{
    FirstPass();
    const Steps connect = machine.Tick("\r\nCONNECT 14400/ARQ\r\n\r\nWelcome to host\r\nlogin: ");
    EXPECT_EQ(LastText(connect, Kind::Display), "\r\nWelcome to host\r\nlogin: ");
    const Steps alone = DialerMachine(settings, "1").Tick("x");
    EXPECT_TRUE(alone.empty());
}

TEST_F(DialerMachineTest, PortThatCannotOpenStopsWithRedialEnabled)
{
    machine.Open();
    const Steps failed = machine.Redial(false);
    EXPECT_EQ(LastText(failed, Kind::Status), "Status: can not open port.");
    EXPECT_EQ(failed.back(), (Step{Kind::EnableRedial, "", 1}));
    EXPECT_EQ(machine.Pass(), 0);
}

TEST_F(DialerMachineTest, CancelKillsTheRunningTimerAndDropsTheLine)
{
    FirstPass();
    const Steps cancel = machine.Cancel();
    EXPECT_TRUE(Has(cancel, Kind::KillTimer));
    EXPECT_TRUE(Has(cancel, Kind::ClosePort));
    EXPECT_EQ(cancel.back().kind, Kind::CloseDialog);
    EXPECT_TRUE(machine.Tick("\r\nCONNECT\r\n").empty()) << "no tick after Cancel";
}

TEST_F(DialerMachineTest, EveryAnswerHasItsStatus)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\r\nNO DIAL TONE\r\n", "Status: no dial tone."},
        {"\r\nNO CARRIER\r\n", "Status: no carrier."},
        {"\r\nBUSY\r\n", "Status: busy."},
    };
    for (const auto& [answer, status] : cases) {
        DialerMachine fresh(settings, "1");
        fresh.Open();
        fresh.Redial(true);
        EXPECT_EQ(LastText(fresh.Tick(answer), Kind::Status), status) << answer;
    }
}

struct DialCase {
    const char* dialCommand;
    bool pulse;
    const char* prefix;
    const char* suffix;
    const char* sent;
};

TEST(DialCommandPieces, FollowTheDialCommandRule)
{
    const DialCase cases[] = {
        {"atdt", false, "", "", "ATDT5551234\r\n"},
        {"atdt", true, "", "", "ATDP5551234\r\n"},
        {"", true, "", "", "ATDP5551234\r\n"},
        {"ATX3D", false, "", "", "ATX3D5551234\r\n"},
        {"atx3d", true, "9,", ";", "ATX3D9,5551234;\r\n"},
        {"", false, "*70,", "", "ATDT*70,5551234\r\n"},
    };
    for (const DialCase& c : cases) {
        AppSettings settings;
        settings.dialCommand = c.dialCommand;
        settings.pulseDialing = c.pulse;
        settings.dialPrefix = c.prefix;
        settings.dialSuffix = c.suffix;
        std::string sent;
        for (const std::string& piece : dialer::DialCommandPieces(settings, "5551234"))
            sent += piece;
        EXPECT_EQ(sent, c.sent) << c.dialCommand;
    }
}

TEST(ReadModemAnswer, TheEchoOfTheDialCommandInTheSameReadIsNotShown)
{
    std::string connect = "CONNECT";
    std::string answer = "ATDT5550100\r\r\nCONNECT 14400/ARQ\r\n";
    EXPECT_EQ(dialer::ReadModemAnswer(answer, connect).statusBar, "CONNECT 14400");
}

TEST(ReadModemAnswer, UpperCasesAndCutsWhatItReads)
{
    std::string connect = "";
    std::string answer(60, 'x');
    dialer::ReadModemAnswer(answer, connect);
    EXPECT_EQ(answer, std::string(47, 'X'));
    EXPECT_EQ(connect, "CONNECT");

    std::string custom = "carrier";
    std::string line = "\r\nCARRIER 2400\r\n";
    EXPECT_EQ(dialer::ReadModemAnswer(line, custom).result, dialer::Answer::Connect);
    EXPECT_EQ(custom, "CARRIER");
}

} // namespace
