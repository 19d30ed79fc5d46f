// The Dialing dialog against the Hayes modem simulator: its ticks are driven
// directly once the modem's answer has arrived, so no test waits for the clock.

#include <QLabel>
#include <QTest>
#include <QPushButton>

#include "ModalDialogs.h"
#include "TerminalAppFixture.h"
#include "ModemLine.h"
#include "app/CMainFrame.h"
#include "app/CommInstance.h"
#include "app/ModemDialDialog.h"
#include "display/forms/CFilterEdit.h"
#include "app/RoomContexts.h"
#include "app/core/AppState.h"
#include "comm/dialer/DialingDialog.h"
#include "resources/CommandIds.h"

namespace {

class DialerWindow : public TerminalApp {
protected:
    void StartOnModem()
    {
        WritePorts(ModemLine(m_home.path()));
        ASSERT_NE(Start(), nullptr);
        ActivateTerminal();
    }

    std::unique_ptr<DialingDialog> OpenDialing(const std::string& number)
    {
        auto dialog = std::make_unique<DialingDialog>(CommContextOf(TheApp(), TheComm()), number, m_app->MainWindow());
        dialog->show();
        return dialog;
    }

    // Waits until a pass runs, keeping its clock still: the test ticks.
    static bool PassStarted(DialingDialog& dialog)
    {
        return WaitFor([&dialog] {
            dialog.Timers().KillTimer(TimerId::Dialer);
            return dialog.Machine().TimerRunning();
        });
    }

    // Once the modem has said `word` `times` times on this line, one tick.
    static bool TickWhenHeard(DialingDialog& dialog, const std::string& word, int times = 1)
    {
        if (!WaitFor([&] {
                dialog.Timers().KillTimer(TimerId::Dialer);
                return CountOf(TheComm().RecentInput(), word) >= times;
            })) {
            ADD_FAILURE() << "the line brought: " << TheComm().RecentInput();
            return false;
        }
        dialog.OnTimer(TimerId::Dialer);
        return true;
    }

    static std::string Status(DialingDialog& dialog) { return dialog.Status()->text().toStdString(); }
};

TEST_F(DialerWindow, BusyWithOnePassGivesUpAndRedialDialsOnceMore)
{
    StartOnModem();
    TheApp().settings.redialCount = 1;
    auto dialog = OpenDialing("555-0101");
    ASSERT_TRUE(PassStarted(*dialog));
    EXPECT_EQ(dialog->FirstLine()->text(), "555-0101 (pass #1)");
    EXPECT_FALSE(dialog->RedialButton()->isEnabled());

    ASSERT_TRUE(TickWhenHeard(*dialog, "BUSY"));
    EXPECT_EQ(Status(*dialog), "Status: busy.");
    EXPECT_EQ(m_app->MainWindow()->StatusText(), "Busy");
    ASSERT_TRUE(WaitFor([&] { return Status(*dialog) == "Status: give up."; }));
    EXPECT_TRUE(dialog->RedialButton()->isEnabled());

    dialog->RedialButton()->click();
    ASSERT_TRUE(PassStarted(*dialog));
    EXPECT_EQ(dialog->FirstLine()->text(), "555-0101 (pass #1)");
    ASSERT_TRUE(TickWhenHeard(*dialog, "BUSY"));
    EXPECT_EQ(Status(*dialog), "Status: busy.");
}

TEST_F(DialerWindow, RingEverySecondEndsThePassOnTheThirdTick)
{
    StartOnModem();
    TheApp().settings.dialTimeout = 3;
    auto dialog = OpenDialing("5550104");
    ASSERT_TRUE(PassStarted(*dialog));
    for (int ring = 1; ring <= 2; ++ring) {
        ASSERT_TRUE(TickWhenHeard(*dialog, "RING", ring));
        EXPECT_EQ(Status(*dialog), "Status: ringing ...") << "ring " << ring;
        EXPECT_EQ(m_app->MainWindow()->StatusText(), "Ringing");
    }
    ASSERT_TRUE(TickWhenHeard(*dialog, "RING", 3));
    EXPECT_EQ(Status(*dialog), "Status: time out.");
    // The next pass follows on its own.
    ASSERT_TRUE(PassStarted(*dialog));
    EXPECT_EQ(dialog->FirstLine()->text(), "5550104 (pass #2)");
}

TEST_F(DialerWindow, ConnectShowsItsFirstThirteenCharactersAndTheLoginFollows)
{
    StartOnModem();
    TheApp().settings.dialCommand = "atdt";
    auto dialog = OpenDialing("555-0100");
    ASSERT_TRUE(PassStarted(*dialog));
    ASSERT_TRUE(TickWhenHeard(*dialog, "CONNECT"));
    EXPECT_EQ(m_app->MainWindow()->StatusText(), "CONNECT 14400");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(TheApp().connected);
    // The modem echoed what was sent: ATD and the tone letter, not the stored "atdt".
    EXPECT_NE(TheComm().RecentInput().find("ATDT555-0100"), std::string::npos) << TheComm().RecentInput();
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("login:"); })) << "the account's login prompt";
    EXPECT_TRUE(ScreenShows("CONNECT 14400"));
    EXPECT_FALSE(ScreenShows("CONNECT 14400/"));
}

TEST_F(DialerWindow, ModemEscapeBringsTheModemBackToItsCommands)
{
    StartOnModem();
    auto dialog = OpenDialing("5550100");
    ASSERT_TRUE(PassStarted(*dialog));
    ASSERT_TRUE(TickWhenHeard(*dialog, "CONNECT"));
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("login:"); }));
    ASSERT_TRUE(Send(Cmd::ModemOperation));
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("OK"); }, 15000)) << "the modem answers the escape";
}

TEST_F(DialerWindow, CancelDropsTheLine)
{
    StartOnModem();
    auto dialog = OpenDialing("5550105");
    ASSERT_TRUE(PassStarted(*dialog));
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(TheComm().IsPortOpen());
    EXPECT_FALSE(TheApp().connected);
}

TEST_F(DialerWindow, ModemDialSendsTheInitStringKeepsDialCharactersAndStartsTheDialer)
{
    StartOnLoopback();
    TheApp().lastPhoneNumber = "555-0100";
    TheApp().settings.modemInitString = "";
    std::string numberShown;
    bool dialerOpened = false;
    WhenModal<ModemDialDialog>([&numberShown](ModemDialDialog* dialog) {
        numberShown = dialog->NumberEdit()->text().toStdString();
        dialog->NumberEdit()->clear();
        QTest::keyClicks(dialog->NumberEdit(), "9,1a-(2)*#");
        dialog->accept();
    });
    WhenModal<DialingDialog>([&dialerOpened](DialingDialog* dialog) {
        dialerOpened = true;
        dialog->reject();
    });
    ASSERT_TRUE(Send(Cmd::ManualDial));
    ASSERT_TRUE(WaitFor([&] { return dialerOpened; }));
    EXPECT_EQ(numberShown, "555-0100");
    EXPECT_EQ(TheApp().lastPhoneNumber, "9,1-2*#");
    ASSERT_TRUE(WaitFor([this] { return LineBytes().contains("ATZ\n"); }));
}

} // namespace
