// Auto-ZMODEM on the simulated account: `sz` typed at the shell downloads at
// once into download/, and the terminal says what arrived where; text that
// only looks like the start of a header is shown and starts nothing; with
// the setting off, only a chosen Download receives.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CPagoraApp.h"
#include "app/CommInstance.h"
#include "app/core/AppState.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "comm/terminal/TerminalDownloads.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwView.h"
#include "app/CMainFrame.h"
#include "tests/e2e/app/BrowserHarness.h"
#include "ulvport/CCommXfrTrm.h"
#include "ulvport/TermScreenWidget.h"

namespace {

// Fills `size` bytes from a fixed seed, so a size gives the same data on each run and a failed
// comparison can be repeated. The unsigned state wraps at 32 bits by definition. Bits 16 to 23 are
// taken because the lowest bits of such a generator repeat after a few steps: the first state is
// 131874305, shifted 2012, stored as 0xDC.
QByteArray Sample(int size)
{
    QByteArray data(size, '\0');
    uint32_t state = 2024;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return data;
}

class AutoZmodem : public BrowserOnAccount {
protected:
    // Logged in with the terminal window active and showing what the line brings.
    void StartAtTheShell()
    {
        // A failed ASSERT leaves only the function it stands in, so each nested helper is wrapped
        // to end this one too.
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        for (FwChildFrame* child : m_app->MainWindow()->Children())
            if (child->View()->Document()->Template()->ResourceId() == 4)
                m_app->MainWindow()->ActivateChild(child);
        TheComm().SetTerminalInput(CComm::kInputNormal);
        // What the line still brings after the login goes to the screen first; then the statuses
        // so far are dropped, so a test starts with an empty record.
        PumpEventsFor(std::chrono::milliseconds(50));
        TakeStatuses();
    }
    void PutOnAccount(const std::string& name, const QByteArray& data)
    {
        // The file is closed when this function returns, so its bytes are written out before a
        // test types `sz`.
        QFile file(QString::fromStdString(AccountDir() + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QString Downloaded(const std::string& name) const
    {
        return QString::fromStdString(TheApp().DownloadDir() + "/" + name);
    }
    // A file that cannot be opened reads as empty, so comparing it with a non-empty sample fails
    // the test.
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The screen's rows one after the other, each padded to the width, so a
    // line the terminal wrapped reads whole.
    static std::string ScreenText()
    {
        const auto& emulator = TheComm().Screen().Emulator();
        const size_t width = static_cast<size_t>(emulator.Cols());
        std::string text;
        for (int row = 0; row < emulator.Rows(); ++row) {
            std::string line = emulator.RowText(row);
            // The sizes are unsigned, so the width is compared before subtracting; a row longer
            // than the width would otherwise ask for a huge padding. With 80 columns, a row of 5
            // characters gets 75 spaces.
            text += line + std::string(width > line.size() ? width - line.size() : 0, ' ');
        }
        return text;
    }
    static bool ScreenShows(const std::string& text) { return ScreenText().find(text) != std::string::npos; }
    // Returns at once if the text is already on the screen, so a caller must wait for something
    // that its own typed command does not show when echoed.
    bool WaitForScreen(const std::string& text)
    {
        return WaitFor([&] { return ScreenShows(text); }, std::chrono::seconds(30));
    }
    std::string ReceivedNote(const std::string& name, int size) const
    {
        return "Received " + name + " (" + ulvport::GroupedDigits(static_cast<uintmax_t>(size), ' ') + " bytes) in " +
               TheApp().DownloadDir();
    }
    // The shell still answers: nothing of the transfer was typed into it.
    void ExpectTheShellAnswers()
    {
        // The shell works out the sum: the echo of the typed line holds "ALIVE-$((40+2))", so
        // "ALIVE-42" can only come from the command having run.
        TypeLine("echo ALIVE-$((40+2))");
        EXPECT_TRUE(WaitForScreen("ALIVE-42")) << ScreenText();
    }
    bool Send(int id) { return FwApp()->SendCommand(id); }
    // Asks the application for the command's present state, as a menu would, without running the
    // command.
    CmdUI Update(int id)
    {
        CmdUI ui;
        ui.id = id;
        FwApp()->UpdateCommandUI(ui);
        return ui;
    }
};

TEST_F(AutoZmodem, SzTypedAtTheShellDownloadsAtOnceAndTheTerminalSaysWhereTheFileWent)
{
    const QByteArray data = Sample(12345);
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell());
    ASSERT_NO_FATAL_FAILURE(PutOnAccount("report.txt", data));
    EXPECT_TRUE(Update(TermCmd::AutoZmodemDownload).checked) << "on by default";
    TypeLine("sz report.txt");
    // The start is awaited first; the wait for the end would otherwise succeed at once, before any
    // transfer has begun.
    ASSERT_TRUE(WaitFor([] { return TheComm().IsTransferRunning(); }, std::chrono::seconds(20)))
        << "no download started; the screen shows: " << ScreenText();
    ASSERT_TRUE(WaitFor([] { return !TheComm().IsTransferRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_TRUE(ReadAll(Downloaded("report.txt")) == data) << "the file lands whole in download/";
    const std::string note = ReceivedNote("report.txt", 12345);
    // The terminal line is the note behind "*** "; the status bar holds the same note without it.
    EXPECT_TRUE(WaitForScreen("*** " + note)) << ScreenText();
    EXPECT_EQ(m_app->MainWindow()->StatusText().toStdString(), note);
    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    // Saving a picture does not create its directory, so it is made first.
    QDir().mkpath(artifacts);
    EXPECT_TRUE(m_app->MainWindow()->grab().save(artifacts + "/auto-zmodem-received.png"));
    EXPECT_FALSE(ScreenShows("B00000000000000")) << "the header that started it is the receiver's, not the screen's";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    ExpectTheShellAnswers();
}

TEST_F(AutoZmodem, TextHoldingTheFalseStartIsShownAndStartsNothing)
{
    struct Case {
        const char* command;  // printed by the shell
        const char* shown;    // what the screen shows of it (CAN shows nothing)
    };
    // A hex header is `**`, CAN, `B` and 14 hex digits, the last four a checksum. The first case
    // breaks off at a space after two digits, the second has all 14 but ends in 0001 where zeros
    // need 0000, the third ends its line after six. The shell's printf turns \030 into CAN; the
    // echoed command still shows the backslash, so the expected text matches only what printf
    // wrote.
    const Case kCases[] = {
        {"printf 'x**\\030B00 is no header\\n'", "x**B00 is no header"},
        {"printf 'bad check **\\030B00000000000001 here\\n'", "bad check **B00000000000001 here"},
        {"printf 'cut short **\\030B000000\\n'", "cut short **B000000"},
    };
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        TypeLine(c.command);
        EXPECT_TRUE(WaitForScreen(c.shown)) << ScreenText();
        EXPECT_FALSE(TheComm().IsTransferRunning());
        EXPECT_EQ(TheComm().TransferWindow(), nullptr) << "no transfer was started";
    }
    // A false start must not hold back or swallow the input that follows it.
    ExpectTheShellAnswers();
    EXPECT_TRUE(QDir(QString::fromStdString(TheApp().DownloadDir())).isEmpty(QDir::Files));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

TEST_F(AutoZmodem, WithTheSettingOffSzStartsNothingAndDownloadStillReceives)
{
    const QByteArray data = Sample(4000);
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell());
    ASSERT_NO_FATAL_FAILURE(PutOnAccount("notes.bin", data));
    // The setting is on by default, so sending the command once turns it off.
    ASSERT_TRUE(Send(TermCmd::AutoZmodemDownload));
    EXPECT_FALSE(Update(TermCmd::AutoZmodemDownload).checked);
    EXPECT_FALSE(TheApp().settings.autoZmodemReceive) << "kept in the settings";
    TypeLine("sz notes.bin");
    // The sender's request shows as text, as it did before auto-ZMODEM.
    ASSERT_TRUE(WaitForScreen("**B00000000000000")) << ScreenText();
    EXPECT_FALSE(TheComm().IsTransferRunning());
    EXPECT_FALSE(QFileInfo::exists(Downloaded("notes.bin")));

    ASSERT_TRUE(Send(TermCmd::Download));
    ASSERT_TRUE(WaitFor([] { return !TheComm().IsTransferRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    // Checks that a file really arrived: if nothing had been received, ReadAll would give no
    // bytes, not 4000.
    EXPECT_TRUE(ReadAll(Downloaded("notes.bin")) == data);
    EXPECT_TRUE(WaitForScreen("*** " + ReceivedNote("notes.bin", 4000))) << ScreenText();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    ExpectTheShellAnswers();
}

} // namespace
