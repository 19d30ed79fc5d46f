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

namespace {

class RecordingFrame final : public FrameServices {
public:
    void SetStatusText(const std::string&) override {}
    void ShowToolbarLayout(ToolbarLayout layout) override { layouts.push_back(layout); }
    void AddAddressTitle(const std::string&) override {}
    void RemoveAddressTitle(const std::string&) override {}
    void ClearAddressList() override {}

    std::vector<ToolbarLayout> layouts;
};

class CommOnItsContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        session_.homeDir = home_.path().toStdString();
        SetMessageBoxResponder([this](const QString& text, MbButtons) {
            messages_.push_back(text.toStdString());
            return IDOK;
        });
        SetTransferFileResponder([this](bool, const std::string& startDirectory) -> std::optional<std::string> {
            startDirectories_.push_back(startDirectory);
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        SetTransferFileResponder({});
        SetMessageBoxResponder({});
    }

    QTemporaryDir home_;
    SessionState session_;
    AppSettings settings_;
    CCommXfrTrm comm_;
    RecordingFrame frame_;
    CommContext context_{session_, settings_, comm_, frame_};
    std::vector<std::string> messages_;
    std::vector<std::string> startDirectories_;
};

TEST_F(CommOnItsContext, ActivationSetsTheFramesLayoutAndTheSessionsActiveWindow)
{
    using L = FrameServices::ToolbarLayout;
    CMyCommView terminal(context_);
    CPhBookView phoneBook(context_);

    phoneBook.OnActivateView(true);
    EXPECT_FALSE(session_.terminalActive);
    terminal.OnActivateView(true);
    EXPECT_TRUE(session_.terminalActive);
    terminal.OnActivateView(false);
    EXPECT_TRUE(session_.terminalActive) << "leaving a window changes nothing";
    EXPECT_EQ(frame_.layouts, (std::vector<L>{L::PhoneBookView, L::TerminalView}));
}

TEST_F(CommOnItsContext, ClosingThePhoneBookTellsTheSession)
{
    session_.phoneBookOpen = true;
    delete new CPhBookDoc(context_);
    EXPECT_FALSE(session_.phoneBookOpen);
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
    CMyCommView terminal(context_);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(terminal.HandleCommand(c.command));
        EXPECT_EQ(settings_.*c.saved, c.value);
        EXPECT_EQ((comm_.*c.shown)(), c.value);
        CmdUI ui;
        ui.id = c.command;
        ASSERT_TRUE(terminal.HandleUpdate(ui));
        EXPECT_TRUE(ui.checked);
    }
}

TEST_F(CommOnItsContext, TransferDialogsOpenInTheSessionsDirectories)
{
    CMyCommView terminal(context_);
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::ProtocolXmodemCrc));
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::Download));
    ASSERT_TRUE(terminal.HandleCommand(TermCmd::Upload));
    EXPECT_EQ(startDirectories_, (std::vector<std::string>{session_.DownloadDir(), session_.CacheDir()}));
}

TEST_F(CommOnItsContext, TheTerminalDocumentReadsAndWritesTheContextsFont)
{
    FontSetting& terminalFont = settings_.font(FontSlot::Terminal);
    terminalFont.font.faceName = "Courier";
    terminalFont.font.italic = 0;
    CCommDoc document(context_);
    EXPECT_EQ(document.FaceName(), "Courier");
    EXPECT_FALSE(document.Italic());

    document.TakeChosenFont("DejaVu Sans Mono", 140, true, true);
    EXPECT_EQ(terminalFont.font.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(terminalFont.font.italic, 1);
    EXPECT_EQ(terminalFont.size, 14);
}

} // namespace
