// The comm object's terminal on real lines: a shell and an echoing program on
// pseudo-terminals, mapped through a ports file.
#include "ulvport/CCommXfrTrm.h"
#include "ulvport/TermScreenWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

class PortsFile {
public:
    explicit PortsFile(const std::string& line)
        : path(std::filesystem::temp_directory_path() / ("ulvterm-ports-" + std::to_string(getpid())))
    {
        std::ofstream(path) << line << "\n";
    }
    ~PortsFile() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

// An echoing peer: what the terminal sends comes straight back.
const char* const kEchoLine = "com2 exec:sh -c \"stty raw -echo; echo READY; exec cat\"";
// A shell as on a shell account.
const char* const kShellLine = "com2 exec:env \"PS1=$ \" bash --norc --noprofile -i";

class CommTerminal : public ::testing::Test {
protected:
    void Open(const char* portsLine)
    {
        m_ports = std::make_unique<PortsFile>(portsLine);
        comm.SetPortsFile(m_ports->path.string());
        comm.SetPortNumber(2);
        comm.SetNotifyCallback([this](int code) { notifications.push_back(code); });
        comm.resize(comm.Screen().sizeHint());
        comm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&comm));
        ASSERT_NE(comm.SetPortOpen(1), 0);
        comm.TakeKeyboard();
    }

    void TearDown() override { comm.SetPortOpen(0); }

    std::string Screen() const
    {
        std::string text;
        const auto& emulator = comm.Screen().Emulator();
        for (int row = 0; row < emulator.Rows(); ++row)
            text += emulator.RowText(row) + "\n";
        return text;
    }

    // Runs the event loop until the screen shows the text (5 s at most).
    bool WaitForScreen(const std::string& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (Screen().find(text) != std::string::npos)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    CCommXfrTrm comm;
    std::vector<int> notifications;
    std::string m_floodLine;

private:
    std::unique_ptr<PortsFile> m_ports;
};

TEST_F(CommTerminal, TypedKeysReachTheShellAndItsAnswerIsShown)
{
    Open(kShellLine);
    ASSERT_TRUE(WaitForScreen("$\n")) << Screen();  // the prompt (blanks at line ends are left out)
    QTest::keyClicks(&comm.Screen(), "echo $((6*7))");
    QTest::keyClick(&comm.Screen(), Qt::Key_Return);
    EXPECT_TRUE(WaitForScreen("\n42\n")) << Screen();
    EXPECT_NE(std::count(notifications.begin(), notifications.end(), CCommXfrTrm::kNotifySent), 0);
    EXPECT_NE(std::count(notifications.begin(), notifications.end(), CCommXfrTrm::kNotifyReceived), 0);
}

TEST_F(CommTerminal, FullScreenProgramDrawsInVt100)
{
    Open(kShellLine);
    comm.SetEmulation(CCommXfrTrm::kEmulationVt100);
    ASSERT_TRUE(WaitForScreen("$\n"));
    // Quoted apart, so the echo of the typed line is not taken for the output.
    QTest::keyClicks(&comm.Screen(), "tput clear; tput cup 10 20; echo pla''ced");
    QTest::keyClick(&comm.Screen(), Qt::Key_Return);
    ASSERT_TRUE(WaitForScreen("placed")) << Screen();
    EXPECT_EQ(comm.Screen().Emulator().RowText(10), std::string(20, ' ') + "placed");
}

TEST_F(CommTerminal, TerminalInputZeroKeepsBytesForReceiveBytes)
{
    Open(kEchoLine);
    ASSERT_TRUE(WaitForScreen("READY"));
    comm.SetTerminalInput(CComm::kInputToProgram);
    comm.SendBytes(std::string("secret"));
    std::string received;
    QElapsedTimer clock;
    clock.start();
    while (received.size() < 6 && clock.elapsed() < 5000) {
        char buffer[16];
        const int count = comm.ReceiveBytes(buffer, sizeof buffer);
        received.append(buffer, static_cast<size_t>(std::max(count, 0)));
        QTest::qWait(10);
    }
    EXPECT_EQ(received, "secret");
    comm.Screen().FlushRepaint();
    EXPECT_EQ(Screen().find("secret"), std::string::npos);
    comm.SetTerminalInput(CComm::kInputNormal);
    comm.SendBytes(std::string("shown"));
    EXPECT_TRUE(WaitForScreen("shown"));
}

TEST_F(CommTerminal, DisplayTextIsShownButNotSent)
{
    Open(kEchoLine);
    ASSERT_TRUE(WaitForScreen("READY"));
    comm.DisplayText("\x1b[33mUlvane\x1b[37m local\r\n");
    comm.Screen().FlushRepaint();
    QTest::qWait(200);  // an echo would have come back by now
    const std::string screen = Screen();
    EXPECT_EQ(screen.find("Ulvane local"), screen.rfind("Ulvane local"));
    EXPECT_NE(screen.find("Ulvane local"), std::string::npos);
}

TEST_F(CommTerminal, AutoAnswerTellsTheModemToAnswer)
{
    Open(kEchoLine);
    ASSERT_TRUE(WaitForScreen("READY"));
    comm.SetModemType(3);
    comm.AutoAnswer();
    EXPECT_TRUE(WaitForScreen("ATS0=1")) << Screen();
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(CommTerminal, AFloodFromTheLineIsShownWithFewRepaints)
{
    m_floodLine = "com2 exec:sh -c \"stty -echo; seq 1 100000; echo FLOOD-END\"";
    PaintCounter counter;
    comm.Screen().viewport()->installEventFilter(&counter);
    Open(m_floodLine.c_str());
    ASSERT_TRUE(WaitForScreen("100000\nFLOOD-END\n")) << Screen();
    const auto deliveries = std::count(notifications.begin(), notifications.end(), CCommXfrTrm::kNotifyReceived);
    EXPECT_GE(deliveries, 10);  // the line is read piece by piece, through the event loop
    EXPECT_LT(counter.paints, deliveries / 2) << deliveries << " deliveries";
    EXPECT_EQ(comm.Screen().Emulator().ScrollbackLines(), static_cast<int>(comm.Screen().Emulator().ScrollbackLimit()));
}

TEST(CommTerminalSettings, ChoicesAreKeptAndBadOnesIgnored)
{
    CCommXfrTrm comm;
    EXPECT_EQ(comm.GetEmulation(), CCommXfrTrm::kEmulationAnsi);
    const struct {
        void (CCommXfrTrm::*set)(int);
        int (CCommXfrTrm::*get)() const;
        std::vector<int> good;
        std::vector<int> bad;
    } choices[] = {
        {&CCommXfrTrm::SetEmulation, &CCommXfrTrm::GetEmulation, {1, 2, 3, 4}, {0, 5, -1}},
        {&CCommXfrTrm::SetColorMode, &CCommXfrTrm::GetColorMode, {0, 1, 2}, {3, -1}},
        {&CCommXfrTrm::SetCaptureMode, &CCommXfrTrm::GetCaptureMode, {0, 1, 2}, {3, -1}},
    };
    for (const auto& choice : choices) {
        for (int value : choice.good) {
            (comm.*choice.set)(value);
            EXPECT_EQ((comm.*choice.get)(), value);
            for (int bad : choice.bad) {
                (comm.*choice.set)(bad);
                EXPECT_EQ((comm.*choice.get)(), value);
            }
        }
    }
    EXPECT_FALSE(comm.GetCaptureInfo().empty());
}

TEST(CommTerminalSettings, EmulatorOptionsSetAtStart)
{
    CCommXfrTrm comm;
    comm.SetEmulatorOption(1, 100);
    comm.SetEmulatorOption(2, 2);
    comm.SetEmulatorOption(3, 3);
    EXPECT_EQ(comm.Screen().Emulator().ScrollbackLimit(), 1000u);
    EXPECT_TRUE(comm.Screen().Emulator().BackspaceSendsDelete());
    EXPECT_EQ(comm.Screen().CursorShape(), ulvport::TermCursorShape::Block);
    comm.SetEmulatorOption(2, 1);
    comm.SetEmulatorOption(3, 2);
    comm.SetEmulatorOption(1, 99999);
    EXPECT_EQ(comm.GetEmulatorOption(1), CCommXfrTrm::kMaxScrollbackTens);
    EXPECT_EQ(comm.GetEmulatorOption(2), 1);
    EXPECT_EQ(comm.GetEmulatorOption(3), 2);
    EXPECT_FALSE(comm.Screen().Emulator().BackspaceSendsDelete());
}

TEST(CommTerminalSettings, ModemListOffersOneItemPerTypeWithItsIdentifier)
{
    CCommXfrTrm comm;
    QListWidget list;
    QComboBox combo;
    comm.FillModemList(&list);
    comm.FillModemList(&combo);
    ASSERT_GE(list.count(), 5);
    EXPECT_EQ(combo.count(), list.count());
    EXPECT_EQ(list.item(0)->text(), "Hayes Compatible");
    for (int i = 0; i < list.count(); ++i) {
        comm.SetModemType(list.item(i)->data(Qt::UserRole).toInt());
        EXPECT_EQ(comm.GetModemType(), combo.itemData(i).toInt());
    }
    comm.SetModemType(4711);
    EXPECT_EQ(comm.GetModemType(), 0);
}

TEST(CommTerminalSettings, ClearAndYield)
{
    CCommXfrTrm comm;
    std::vector<int> codes;
    comm.SetNotifyCallback([&codes](int code) { codes.push_back(code); });
    comm.DisplayText("some text");
    comm.ClearTerminal();
    EXPECT_EQ(comm.Screen().Emulator().RowText(0), "");
    EXPECT_EQ(codes, std::vector<int>{CCommXfrTrm::kNotifyCleared});
    int yields = 0;
    comm.SetYieldCallback([&yields] { ++yields; });
    comm.Yield();
    EXPECT_EQ(yields, 1);
}

}  // namespace
