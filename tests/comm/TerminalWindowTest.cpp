// The terminal window in the real program: first display, activation, the
// Terminal menu with its states, the saved choices, the close refusal.
#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QTest>
#include <QTimer>
#include <optional>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QPointer>

#include "TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "comm/CCommDoc.h"
#include "comm/CMyCommView.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "framework/FwChildFrame.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenRemote.h"
#include "app/CommInstance.h"
#include "ulvport/TermScreenWidget.h"

namespace {

// Every action of the menu bar and its sub-menus, by command id.
std::map<int, QAction*> ActionsById(QMenuBar* bar)
{
    std::map<int, QAction*> found;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu())
                walk(action->menu()->actions());
            else if (action->data().toInt() != 0)
                found[action->data().toInt()] = action;
        }
    };
    walk(bar->actions());
    return found;
}

using Terminal = TerminalApp;

TEST_F(Terminal, FirstDisplayShowsTheBannerAndOpensTheLine)
{
    WritePorts("exec:cat");
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(TheComm().parentWidget(), View()) << "the comm window lives inside the view";
    EXPECT_NE(TheComm().IsPortOpen(), 0);
    EXPECT_EQ(TheComm().GetLineSettings(), "9600,n,8,1");
    EXPECT_EQ(TheComm().GetEmulation(), 4);
    EXPECT_EQ(TheComm().GetColorMode(), 0);
    EXPECT_EQ(TheComm().GetProtocol(), 5);
    EXPECT_EQ(TheComm().GetEmulatorOption(1), 100);
    EXPECT_EQ(TheComm().GetEmulatorOption(2), 2);
    EXPECT_EQ(TheComm().GetEmulatorOption(3), 3);
    EXPECT_EQ(TheComm().OwnerWindow(), m_app->MainWindow());

    const std::vector<std::string> rows = ScreenRows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], "Ulvane");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "  Ulvane is a full feature WWW Internet browser which does NOT");
    EXPECT_EQ(rows[3], "  require a SLIP/PPP connection.");
    EXPECT_EQ(rows[4], "");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(Terminal, SettingsChooseEmulationColoursAndTheLine)
{
    WritePorts("exec:cat");
    WriteFile(HomePath("home/ulvane.ini"),
              "[Port]\nport 2\nspeed 19200\n[Terminal]\nemulation VT52\ncolortype Gray\n[Modem]\n3\n");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(TheComm().GetEmulation(), 3);
    EXPECT_EQ(TheComm().GetColorMode(), 2);
    EXPECT_EQ(TheComm().GetLineSettings().substr(0, 6), "19200,");
    EXPECT_EQ(TheComm().GetModemType(), 3);
}

TEST_F(Terminal, ActivationSwitchesTheToolbarAndGivesTheCommWindowTheKeyboard)
{
    WritePorts("exec:cat");
    CMainFrame* frame = Start();
    EXPECT_FALSE(TheApp().terminalActive);
    ActivateTerminal();
    EXPECT_EQ(frame->ActiveChild(), TerminalFrame());
    EXPECT_EQ(frame->CurrentLayout(), FrameServices::ToolbarLayout::TerminalView);
    EXPECT_FALSE(frame->AddressList()->isVisibleTo(frame));
    EXPECT_TRUE(TerminalFrame()->isMaximized());
    EXPECT_TRUE(TheApp().terminalActive);
    EXPECT_EQ(frame->focusWidget(), Screen());

    Screen()->clearFocus();
    View()->setFocus();
    EXPECT_EQ(frame->focusWidget(), Screen()) << "the view hands the focus on";
}

TEST_F(Terminal, MenuHasEveryCommandWithItsTextAndTheCaptureDialogIsEnabled)
{
    WritePorts("exec:cat");
    CMainFrame* frame = Start();
    ActivateTerminal();
    const std::map<int, QAction*> actions = ActionsById(frame->menuBar());
    const std::pair<int, const char*> expected[] = {
        {33780, "&Standard"}, {33781, "&Binary"}, {33782, "&Visible"}, {33775, "&TTY"},
        {33776, "&Ansi"}, {33777, "VT&52"}, {33778, "VT&100"}, {33784, "&Color"},
        {33786, "&Black && White"}, {33785, "&Gray Shades"}, {33789, "XModem Checksum"},
        {33790, "XModem CRC"}, {33791, "XModem 1K"}, {33793, "&YModem"}, {33792, "YModem-&G"},
        {33794, "&ZModem"}, {33795, "&Kermit"}, {33796, "&Compuserve B+"}, {33787, "&Download..."},
        {33788, "&Upload..."}, {33783, "&Font..."}, {57634, "&Copy\tAlt+C"}, {57637, "&Paste\tAlt+V"},
        {32769, "C&lear"}, {32817, "&Phone Book..."}, {TermCmd::CaptureDialog, "&Capture..."},
        {TermCmd::AutoZmodemDownload, "Auto &ZModem Download"},
        {32790, "&Go to Site..."},
    };
    for (const auto& [id, text] : expected) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(actions.count(id));
        EXPECT_EQ(actions.at(id)->text().toStdString(), text);
    }
    EXPECT_TRUE(Update(TermCmd::CaptureDialog).enabled);
}

TEST_F(Terminal, GoToSiteFromTheTerminalMenuOpensTheAddressDialog)
{
    WritePorts("exec:cat");
    CMainFrame* frame = Start();
    ActivateTerminal();
    const std::map<int, QAction*> actions = ActionsById(frame->menuBar());
    ASSERT_TRUE(actions.count(Cmd::OpenRemote));
    std::vector<std::string> asked;
    GoToSiteAnswer() = [&asked](const std::string& last) {
        asked.push_back(last);
        return std::optional<std::string>();
    };
    EXPECT_TRUE(Update(Cmd::OpenRemote).enabled);
    actions.at(Cmd::OpenRemote)->trigger();
    GoToSiteAnswer() = nullptr;
    EXPECT_EQ(asked, std::vector<std::string>{"http://"});
}

TEST_F(Terminal, ChoicesAreCheckedAsTheCommObjectReports)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    struct Case {
        int id;
        std::function<int()> get;
        int value;
    };
    const Case cases[] = {
        {TermCmd::CaptureVisible, [] { return TheComm().GetCaptureMode(); }, 2},
        {TermCmd::CaptureStandard, [] { return TheComm().GetCaptureMode(); }, 0},
        {TermCmd::EmulationTty, [] { return TheComm().GetEmulation(); }, 1},
        {TermCmd::EmulationAnsi, [] { return TheComm().GetEmulation(); }, 2},
        {TermCmd::ColorsBlackWhite, [] { return TheComm().GetColorMode(); }, 1},
        {TermCmd::ColorsColor, [] { return TheComm().GetColorMode(); }, 0},
        {TermCmd::ProtocolXmodem1K, [] { return TheComm().GetProtocol(); }, 2},
        {TermCmd::ProtocolCompuServeBPlus, [] { return TheComm().GetProtocol(); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Send(c.id));
        EXPECT_EQ(c.get(), c.value);
        EXPECT_TRUE(Update(c.id).checked);
        EXPECT_TRUE(Update(c.id).enabled);
    }
    EXPECT_FALSE(Update(TermCmd::ProtocolZmodem).checked);
    EXPECT_EQ(TheApp().settings.terminalEmulation, 2);
    EXPECT_EQ(TheApp().settings.terminalColors, 0);

    ASSERT_TRUE(Send(TermCmd::CaptureBinary));
    EXPECT_EQ(TheComm().GetCaptureMode(), 1);
    ASSERT_EQ(m_messages.size(), 1) << "Binary first shows what the library says";
    EXPECT_FALSE(m_messages.front().isEmpty());
    EXPECT_EQ(m_messages.front().toStdString(), TheComm().GetCaptureInfo());
}

TEST_F(Terminal, TransferCommandsNeedAnOpenLine)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    EXPECT_TRUE(Update(TermCmd::Download).enabled);
    EXPECT_TRUE(Update(TermCmd::Upload).enabled);
    TheComm().SetPortOpen(0);
    EXPECT_FALSE(Update(TermCmd::Download).enabled);
    EXPECT_FALSE(Update(TermCmd::Upload).enabled);
    EXPECT_TRUE(Update(TermCmd::ProtocolKermit).enabled) << "the protocol needs no line";
}

TEST_F(Terminal, Vt52AndGraySurviveARestartAProtocolChoiceDoesNot)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::EmulationVt52));
    ASSERT_TRUE(Send(TermCmd::ColorsGray));
    ASSERT_TRUE(Send(TermCmd::ProtocolKermit));
    EXPECT_EQ(TheComm().GetProtocol(), 6);
    Stop();
    const QByteArray ini = ReadFile(HomePath("home/ulvane.ini"));
    EXPECT_TRUE(ini.contains("[Terminal]\nemulation VT52\ncolortype Gray\n")) << ini.toStdString();

    TheApp() = AppState{};
    Start();
    EXPECT_EQ(TheApp().settings.terminalEmulation, 3);
    EXPECT_EQ(TheComm().GetEmulation(), 3);
    EXPECT_EQ(TheComm().GetColorMode(), 2);
    EXPECT_EQ(TheComm().GetProtocol(), 5);
}

TEST_F(Terminal, ClosingTheWindowIsRefused)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    FwChildFrame* frame = TerminalFrame();
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_messages, QStringList{"Terminal window is not supposed to be closed!"});
    EXPECT_EQ(TerminalFrame(), frame);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(Terminal, ClearEmptiesTheScreen)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    ASSERT_TRUE(ScreenShows("Ulvane"));
    ASSERT_TRUE(Send(TermCmd::Clear));
    Screen()->FlushRepaint();
    EXPECT_FALSE(ScreenShows("Ulvane"));
}

TEST_F(Terminal, TheCommWindowOutlivesTheView)
{
    WritePorts("exec:cat");
    CMainFrame* frame = Start();
    QPointer<QWidget> comm = &TheComm();
    QPointer<CMyCommView> view = View();
    frame->close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(view.isNull());
    ASSERT_FALSE(comm.isNull()) << "the comm object lives until the end of the run";
    EXPECT_EQ(comm->parentWidget(), nullptr);
    EXPECT_FALSE(comm->isVisible());
    m_app.reset();
    EXPECT_TRUE(comm.isNull());
}

// Answers the next modal font dialog: picks `font`, or cancels when it is empty.
void AnswerFontDialog(std::optional<QFont> font)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, font] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        if (font) {
            dialog->setCurrentFont(*font);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start(10);
}

TEST_F(Terminal, FontChoiceGoesToTheDocumentTheSettingsAndTheCommWindow)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    CCommDoc* document = View()->GetDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->FaceName(), "Terminal");
    EXPECT_EQ(document->SizeTenths(), 90) << "9 points at 96 dpi";
    EXPECT_EQ(TheComm().GetTerminalFont().pixelSize(), 12);

    AnswerFontDialog(std::nullopt);
    ASSERT_TRUE(Send(TermCmd::Font));
    EXPECT_EQ(document->SizeTenths(), 90) << "Cancel changes nothing";

    // A family other than the one the terminal starts in (DejaVu Sans Mono).
    QFont chosen("Liberation Mono");
    chosen.setPointSize(14);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    AnswerFontDialog(chosen);
    ASSERT_TRUE(Send(TermCmd::Font));
    EXPECT_EQ(document->FaceName(), "Liberation Mono");
    EXPECT_EQ(document->SizeTenths(), 140);
    EXPECT_TRUE(document->Bold());
    EXPECT_TRUE(document->Italic());
    const FontSetting& setting = TheApp().settings.font(FontSlot::Terminal);
    EXPECT_EQ(setting.font.faceName, "Liberation Mono");
    EXPECT_EQ(setting.font.height, -18);
    EXPECT_EQ(setting.size, 14);
    EXPECT_EQ(setting.font.weight, 700);
    EXPECT_EQ(setting.font.italic, 1);
    const QFont shown = TheComm().GetTerminalFont();
    EXPECT_EQ(shown.pixelSize(), 18);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());

    Stop();
    EXPECT_TRUE(ReadFile(HomePath("home/ulvane.ini")).contains("terminal \"Liberation Mono\"-14-700-0-1\n"));
}

TEST_F(Terminal, AFontDialogLeftAsItStoodKeepsTheTerminalFace)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    CCommDoc* document = View()->GetDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->FaceName(), "Terminal");

    // The dialog starts at the face the terminal is drawn in; OK takes it as it stands.
    QString startFamily;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &startFamily] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        startFamily = dialog->currentFont().family();
        const QString dir = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
        QDir().mkpath(dir);
        dialog->grab().save(dir + "/terminal-font-dialog.png");
        dialog->accept();
    });
    poll->start(10);
    ASSERT_TRUE(Send(TermCmd::Font));
    EXPECT_EQ(startFamily.toStdString(), QFontInfo(TheComm().GetTerminalFont()).family().toStdString());
    EXPECT_EQ(document->FaceName(), "Terminal");
    EXPECT_EQ(document->SizeTenths(), 90);
    EXPECT_EQ(TheApp().settings.font(FontSlot::Terminal).font.faceName, "Terminal");
    Stop();
    const QByteArray ini = ReadFile(HomePath("home/ulvane.ini"));
    EXPECT_TRUE(ini.contains("terminal \"Terminal\"-9-400-0-0\n")) << ini.toStdString();
}

TEST_F(Terminal, PhoneBookCommandRunsTheApplicationsPhoneBookUnlessItIsOpen)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    EXPECT_TRUE(Update(TermCmd::PhoneBook).enabled);  // the application's Phone Book
    int opened = 0;
    m_app->OnCommand(Cmd::PhoneBook, [&opened] { ++opened; });
    EXPECT_TRUE(Update(TermCmd::PhoneBook).enabled);
    ASSERT_TRUE(Send(TermCmd::PhoneBook));
    EXPECT_EQ(opened, 1);
    TheApp().phoneBookOpen = true;
    ASSERT_TRUE(Send(TermCmd::PhoneBook));
    EXPECT_EQ(opened, 1);
}

TEST_F(Terminal, ShellPromptFollowsTheBanner)
{
    WritePorts("exec:bash -l");
    CMainFrame* frame = Start();
    ActivateTerminal();
    ASSERT_TRUE(WaitFor([this] {
        const std::vector<std::string> rows = ScreenRows();
        return rows.size() > 6 && rows[5].find_first_of("$#") != std::string::npos;
    })) << ScreenRows()[5];
    QTest::keyClicks(Screen(), "echo $((6*7))");
    QTest::keyClick(Screen(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([this] { return ScreenRows()[6] == "42"; })) << ScreenRows()[6];

    // For a person to look at: the terminal window with the banner and a shell.
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    frame->resize(1024, 700);
    QCoreApplication::processEvents();
    Screen()->FlushRepaint();
    frame->grab().save(artifacts + "/terminal-window-shell.png");
}

} // namespace
