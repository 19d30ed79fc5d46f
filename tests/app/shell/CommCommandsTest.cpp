// The application's communication and editor commands in the running
// program: Com Port Setup, the host tickle, Dial Setup, Host Program Setup,
// Hang Up, Edit Configuration File and the DOS line ends of Edit HTML Source.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <fstream>

#include "../../comm/TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CommInstance.h"
#include "app/DialSetupDialog.h"
#include "app/EditorCommands.h"
#include "app/HostProgramSetupDialog.h"
#include "app/ModemOptionsDialog.h"
#include "app/PortSettingsDialog.h"
#include "app/RoomContexts.h"
#include "app/core/AppState.h"
#include "resources/CommandIds.h"

namespace {

using CommCommands = TerminalApp;

TEST_F(CommCommands, ComPortSetupWithAPortThatCannotOpenKeepsTheOldPort)
{
    WriteFile(HomePath("home/ports"), "com2 exec:cat\ncom3 tcp:127.0.0.1:1\n");
    Start();
    ASSERT_TRUE(TheComm().IsPortOpen());
    PortSettingsDialog dialog(CommContextOf(TheApp(), TheComm()), m_app->MainWindow());
    dialog.show();
    EXPECT_EQ(dialog.List(101)->currentText(), "COM2");
    EXPECT_EQ(dialog.List(102)->currentText(), "9600");
    EXPECT_EQ(dialog.List(104)->currentText(), "n,8,1");

    dialog.List(101)->setCurrentIndex(2);
    dialog.List(102)->setCurrentText("19200");
    dialog.accept();
    EXPECT_EQ(m_messages.value(0), "Can't open modem port,\n please check the modem port number!");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TheApp().settings.portNumber, 2);
    EXPECT_EQ(TheApp().settings.portSpeed, "9600");
    EXPECT_EQ(TheComm().GetPortNumber(), 2);
    EXPECT_TRUE(TheComm().IsPortOpen()) << "the old port is open again";

    dialog.List(101)->setCurrentIndex(1);
    dialog.List(103)->setCurrentIndex(1);
    dialog.List(104)->setCurrentText("e,7,1");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(TheApp().settings.portSpeed, "19200");
    EXPECT_EQ(TheApp().settings.portFraming, "e,7,1");
    EXPECT_EQ(TheApp().settings.handshaking, 1);
    EXPECT_EQ(TheComm().GetLineSettings(), "19200,e,7,1");
    EXPECT_EQ(TheComm().GetHandshaking(), 1);
}

class TickleTest : public TerminalApp {
protected:
    // The line feeds typed so far: a marker sent after the ticks arrives
    // after anything they typed.
    int LineFeedsSoFar()
    {
        const QByteArray mark = "<mark" + QByteArray::number(++m_marker) + ">";
        TheComm().SendBytes(mark.toStdString());
        QByteArray seen;
        EXPECT_TRUE(WaitFor([&] {
            seen = LineBytes();
            return seen.contains(mark);
        }));
        return seen.left(seen.indexOf(mark)).count('\n');
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->MainWindow()->OnTimer(TimerId::Tickle);
    }
    int m_marker = 0;
};

TEST_F(TickleTest, FiveMinutesFiresOnTheFifthTickAndNeverWhileTheTerminalIsActive)
{
    StartOnLoopback();
    ASSERT_TRUE(Send(Cmd::Tickle5Minutes));
    EXPECT_TRUE(Update(Cmd::Tickle5Minutes).checked);
    EXPECT_EQ(m_app->MainWindow()->Timers().Period(TimerId::Tickle), 60000);
    TheApp().terminalActive = false;

    Ticks(4);
    EXPECT_EQ(LineFeedsSoFar(), 0);
    Ticks(1);
    EXPECT_EQ(LineFeedsSoFar(), 1);

    // Choosing the same interval again does not restart the count.
    Ticks(3);
    ASSERT_TRUE(Send(Cmd::Tickle5Minutes));
    Ticks(2);
    EXPECT_EQ(LineFeedsSoFar(), 2);

    // Due while the terminal is active: nothing is typed, the count restarts.
    TheApp().terminalActive = true;
    Ticks(5);
    TheApp().terminalActive = false;
    Ticks(4);
    EXPECT_EQ(LineFeedsSoFar(), 2);
    Ticks(1);
    EXPECT_EQ(LineFeedsSoFar(), 3);

    ASSERT_TRUE(Send(Cmd::TickleNone));
    EXPECT_FALSE(m_app->MainWindow()->Timers().IsRunning(TimerId::Tickle));
}

TEST_F(CommCommands, DialSetupShowsTheDialCommandAndKeepsItsLimits)
{
    AppSettings settings;
    settings.pulseDialing = true;
    settings.dialCommand = "";
    settings.dialPrefix = "*70,";
    settings.connectString = "connect";
    DialSetupDialog dialog(settings);
    EXPECT_TRUE(dialog.Pulse()->isChecked());
    EXPECT_EQ(dialog.Field(230)->text(), "ATDP");
    EXPECT_EQ(dialog.Field(232)->text(), "CONNECT");
    EXPECT_EQ(dialog.Field(233)->text(), "45");
    EXPECT_EQ(dialog.Field(234)->text(), "10");

    dialog.Tone()->setChecked(true);
    dialog.Field(234)->setText("12345");
    dialog.Field(233)->setText("2");
    dialog.Field(231)->setText(QString(50, 'Z'));
    dialog.Field(230)->setText("ATX3D");
    dialog.accept();
    EXPECT_FALSE(settings.pulseDialing);
    EXPECT_EQ(settings.redialCount, 999);
    EXPECT_EQ(settings.dialTimeout, 3);
    EXPECT_EQ(settings.modemInitString, std::string(39, 'Z'));
    EXPECT_EQ(settings.dialCommand, "ATX3D");

    AppSettings tone;
    DialSetupDialog toneDialog(tone);
    EXPECT_EQ(toneDialog.Field(230)->text(), "ATDT");
}

TEST_F(CommCommands, HostProgramSetupStoresItsFourFields)
{
    AppSettings settings;
    settings.hostDownloadCommand = "sz";
    HostProgramSetupDialog dialog(settings);
    EXPECT_EQ(dialog.Field(236)->text(), "sz");
    dialog.Field(239)->setText("rm -f");
    dialog.Field(240)->setText(QString(30, 'p'));
    dialog.Field(241)->setText("; echo");
    dialog.accept();
    EXPECT_EQ(settings.hostRemoveCommand, "rm -f");
    EXPECT_EQ(settings.hostCommandPrefix, std::string(20, 'p'));
    EXPECT_EQ(settings.hostCommandSuffix, "; echo");
}

TEST_F(CommCommands, HostProgramSetupOffersCompressingPagesOffByDefault)
{
    AppSettings settings;
    {
        HostProgramSetupDialog dialog(settings);
        EXPECT_FALSE(dialog.CompressPages()->isChecked());
        dialog.CompressPages()->setChecked(true);
        dialog.reject();
        EXPECT_FALSE(settings.compressPages) << "a cancel keeps the setting";
    }
    HostProgramSetupDialog dialog(settings);
    dialog.CompressPages()->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(settings.compressPages);
    HostProgramSetupDialog again(settings);
    EXPECT_TRUE(again.CompressPages()->isChecked());
}

TEST_F(CommCommands, ModemSetupTakesTheSelectedTypeAndKeepsItWithoutOne)
{
    WritePorts("exec:cat");
    Start();
    const int before = TheApp().settings.modemType;
    {
        ModemOptionsDialog dialog(CommContextOf(TheApp(), TheComm()));
        ASSERT_GT(dialog.List()->count(), 1);
        dialog.List()->setCurrentRow(-1);
        dialog.accept();
        EXPECT_EQ(TheApp().settings.modemType, before);
    }
    ModemOptionsDialog dialog(CommContextOf(TheApp(), TheComm()));
    QListWidgetItem* last = dialog.List()->item(dialog.List()->count() - 1);
    dialog.List()->setCurrentItem(last);
    dialog.accept();
    EXPECT_EQ(TheApp().settings.modemType, last->data(Qt::UserRole).toInt());
    EXPECT_EQ(TheComm().GetModemType(), TheApp().settings.modemType);
}

TEST_F(CommCommands, EditHotListFileOpensTheSettingInHomeOrAsGiven)
{
    WritePorts("exec:cat");
    Start();
    QStringList files;
    EditorStarter() = [&files](const QString&, const QStringList& arguments) { files << arguments.last(); };
    TheApp().settings.hotListFile = "hot.lst";
    ASSERT_TRUE(Send(Cmd::EditHotList));
    TheApp().settings.hotListFile = "/elsewhere/hot.lst";
    ASSERT_TRUE(Send(Cmd::EditHotList));
    EditorStarter() = [](const QString&, const QStringList&) {};
    EXPECT_EQ(files, QStringList({HomePath("home/hot.lst"), "/elsewhere/hot.lst"}));
}

TEST_F(CommCommands, HangUpClosesTheLineAndClearsConnected)
{
    WritePorts("exec:cat");
    Start();
    ASSERT_TRUE(TheComm().IsPortOpen());
    TheApp().connected = true;
    ASSERT_TRUE(Send(Cmd::HangUp));
    EXPECT_FALSE(TheComm().IsPortOpen());
    EXPECT_FALSE(TheApp().connected);
}

class EditConfigTest : public TerminalApp, public ::testing::WithParamInterface<bool> {};

TEST_P(EditConfigTest, TheFileIsWrittenBeforeTheEditorOnlyWhenSavingIsOn)
{
    const bool saving = GetParam();
    WritePorts("exec:cat");
    WriteFile(HomePath("home/ulvane.ini"), saving ? "" : "[Save Settings on Exit]\nno\n");
    Start();
    ASSERT_EQ(TheApp().settings.saveSettingsOnExit, saving);
    const QByteArray before = ReadFile(HomePath("home/ulvane.ini"));
    TheApp().settings.homepageFile = "elsewhere.htm";

    QByteArray atStart;
    QStringList started;
    EditorStarter() = [&](const QString& program, const QStringList& arguments) {
        atStart = ReadFile(HomePath("home/ulvane.ini"));
        started = QStringList{program} + arguments;
    };
    ASSERT_TRUE(Send(Cmd::EditConfigFile));
    EditorStarter() = [](const QString&, const QStringList&) {};

    EXPECT_EQ(m_messages.value(0).toStdString(), kRestartAfterConfigEditMessage);
    ASSERT_FALSE(started.isEmpty());
    EXPECT_EQ(started.last(), HomePath("home/ulvane.ini"));
    EXPECT_EQ(atStart.contains("elsewhere.htm"), saving);
    if (!saving) {
        EXPECT_EQ(atStart, before);
    }
    EXPECT_TRUE(TheApp().configEdited);
}

INSTANTIATE_TEST_SUITE_P(SavingOnAndOff, EditConfigTest, ::testing::Bool());

TEST(EditHtmlSource, RewritesTheFileWithDosLineEnds)
{
    const std::string path = testing::TempDir() + "/page-dos.htm";
    std::ofstream(path, std::ios::binary) << "<p>a\nb\r\nc\rd\n";
    ASSERT_TRUE(RewriteWithDosLineEnds(path));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<p>a\r\nb\r\ncd\r\n");
    EXPECT_FALSE(RewriteWithDosLineEnds(testing::TempDir() + "/missing-page.htm"));
}

} // namespace
