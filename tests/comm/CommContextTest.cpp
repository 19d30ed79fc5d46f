// The terminal and phone book windows on a context of the test's own: a
// session, settings, comm object and frame that belong to no application.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/CCommDoc.h"
#include "comm/CMyCommView.h"
#include "comm/CPhBookDoc.h"
#include "comm/CPhBookView.h"
#include "comm/CommContext.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "comm/terminal/TerminalTransfers.h"
#include "framework/MessageBox.h"
#include "ulvport/CCommXfrTrm.h"
#include "tests/support/RecordingFrame.h"

namespace {

class CommOnItsContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_session.homeDir = m_home.path().toStdString();
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            m_messages.push_back(text.toStdString());
            return IDOK;
        });
        SetTransferFileResponder([this](bool, const std::string& startDirectory) -> std::optional<std::string> {
            m_startDirectories.push_back(startDirectory);
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        SetTransferFileResponder({});
        SetMessageBoxResponder({});
    }

    QTemporaryDir m_home;
    SessionState m_session;
    AppSettings m_settings;
    CCommXfrTrm m_comm;
    RecordingFrame m_frame;
    CommContext m_context{m_session, m_settings, m_comm, m_frame};
    std::vector<std::string> m_messages;
    std::vector<std::string> m_startDirectories;
};

TEST_F(CommOnItsContext, ActivationSetsTheFramesLayoutAndTheSessionsActiveWindow)
{
    using L = FrameServices::ToolbarLayout;
    CMyCommView terminal(m_context);
    CPhBookView phoneBook(m_context);

    phoneBook.OnActivateView(true);
    EXPECT_FALSE(m_session.terminalActive);
    terminal.OnActivateView(true);
    EXPECT_TRUE(m_session.terminalActive);
    terminal.OnActivateView(false);
    EXPECT_TRUE(m_session.terminalActive) << "leaving a window changes nothing";
    EXPECT_EQ(m_frame.layouts, (std::vector<L>{L::PhoneBookView, L::TerminalView}));
}

TEST_F(CommOnItsContext, ClosingThePhoneBookTellsTheSession)
{
    m_session.phoneBookOpen = true;
    delete new CPhBookDoc(m_context);
    EXPECT_FALSE(m_session.phoneBookOpen);
}

TEST_F(CommOnItsContext, TerminalChoicesGoToTheCommObjectAndTheSettings)
{
    struct Case {
        int command;
        int AppSettings::*saved;
        int (CCommXfrTrm::*shown)() const;
        int value;
    };
    const Case kCases[] = {
        {TermCmd::EmulationTty, &AppSettings::terminalEmulation, &CCommXfrTrm::GetEmulation, 1},
        {TermCmd::EmulationVt52, &AppSettings::terminalEmulation, &CCommXfrTrm::GetEmulation, 3},
        {TermCmd::ColorsGray, &AppSettings::terminalColors, &CCommXfrTrm::GetColorMode, 2},
        {TermCmd::ColorsBlackWhite, &AppSettings::terminalColors, &CCommXfrTrm::GetColorMode, 1},
    };
    CMyCommView terminal(m_context);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(terminal.HandleCommand(c.command));
        EXPECT_EQ(m_settings.*c.saved, c.value);
        EXPECT_EQ((m_comm.*c.shown)(), c.value);
        CmdUI ui;
        ui.id = c.command;
        ASSERT_TRUE(terminal.HandleUpdate(ui));
        EXPECT_TRUE(ui.checked);
    }
}

TEST_F(CommOnItsContext, TransferDialogsOpenInTheSessionsDirectories)
{
    CMyCommView terminal(m_context);
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::ProtocolXmodemCrc));
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::Download));
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::Upload));
    EXPECT_EQ(m_startDirectories, (std::vector<std::string>{m_session.DownloadDir(), m_session.CacheDir()}));
}

TEST_F(CommOnItsContext, TheTerminalDocumentReadsAndWritesTheContextsFont)
{
    FontSetting& terminalFont = m_settings.font(FontSlot::Terminal);
    terminalFont.font.faceName = "Courier";
    terminalFont.font.italic = 0;
    CCommDoc document(m_context);
    EXPECT_EQ(document.FaceName(), "Courier");
    EXPECT_FALSE(document.Italic());

    document.TakeChosenFont("DejaVu Sans Mono", 140, true, true);
    EXPECT_EQ(terminalFont.font.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(terminalFont.font.italic, 1);
    EXPECT_EQ(terminalFont.size, 14);
}

} // namespace
