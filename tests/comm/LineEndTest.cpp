// A line that ends is told in the terminal and the status bar, and Manual
// Dial, Com Port Setup and the modem open it again: after three failed logins
// the simulated account hangs up, as a new user would find it.

#include <QDialog>

#include "ModalDialogs.h"
#include "ModemLine.h"
#include "TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CommInstance.h"
#include "app/ModemDialDialog.h"
#include "app/PortSettingsDialog.h"
#include "app/core/AppState.h"
#include "resources/CommandIds.h"

namespace {

class LineEnd : public TerminalApp {
protected:
    // Types a wrong password three times, each once its prompt shows.
    void FailThreeLogins()
    {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            ASSERT_TRUE(WaitFor([] { return TheComm().RecentInput().find("login: ") != std::string::npos; }));
            TheComm().SendBytes(std::string("guest\r"));
            ASSERT_TRUE(WaitFor([] { return TheComm().RecentInput().find("Password: ") != std::string::npos; }));
            TheComm().SendBytes(std::string("wrong\r"));
            if (attempt < 3) {
                ASSERT_TRUE(WaitFor([attempt] {
                    return CountOf(TheComm().RecentInput(), "Login incorrect") >= attempt;
                }));
            }
        }
    }

    bool LoginPromptAgain()
    {
        return WaitFor([] {
            return TheComm().HeardSinceOpen() && TheComm().RecentInput().find("login:") != std::string::npos &&
                   TheComm().RecentInput().find("Login incorrect") == std::string::npos;
        });
    }
};

TEST_F(LineEnd, TheAccountHangingUpIsToldAndManualDialOpensTheLineAgain)
{
    WritePorts(AccountLine(m_home.path()));
    Start();
    ActivateTerminal();
    TheApp().connected = true;
    FailThreeLogins();
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("*** The line has closed"); }));
    EXPECT_EQ(m_app->MainWindow()->StatusText(), "The line has closed: the other end has gone.");
    EXPECT_FALSE(TheApp().connected);
    for (int id : {Cmd::ManualDial, Cmd::ComPortSetup, Cmd::PhoneBook, Cmd::HangUp})
        EXPECT_TRUE(Update(id).enabled) << id;

    WhenModal<ModemDialDialog>([](ModemDialDialog* dialog) { dialog->reject(); });
    ASSERT_TRUE(Send(Cmd::ManualDial));
    ASSERT_TRUE(LoginPromptAgain()) << "a new account program on the line";
}

TEST_F(LineEnd, ComPortSetupOpensAnEndedLineAgain)
{
    WritePorts(AccountLine(m_home.path()));
    Start();
    ActivateTerminal();
    FailThreeLogins();
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("*** The line has closed"); }));
    WhenModal<PortSettingsDialog>([](PortSettingsDialog* dialog) { dialog->accept(); });
    ASSERT_TRUE(Send(Cmd::ComPortSetup));
    ASSERT_TRUE(LoginPromptAgain());
}

TEST_F(LineEnd, TheModemSayingNoCarrierEndsTheCall)
{
    WritePorts(ModemLine(m_home.path()));
    Start();
    ActivateTerminal();
    // Dialled by hand in the terminal, as a user may.
    TheComm().SendBytes(std::string("ATDT5550100\r"));
    ASSERT_TRUE(WaitFor([] { return TheComm().RecentInput().find("login: ") != std::string::npos; }));
    TheApp().connected = true;
    FailThreeLogins();
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("*** The modem has lost the carrier."); }));
    EXPECT_FALSE(TheApp().connected);
    EXPECT_EQ(m_app->MainWindow()->StatusText(), "The modem has lost the carrier.");
    EXPECT_TRUE(TheComm().IsPortOpen()) << "the modem itself is still there";
}

} // namespace
