// Transfers through the comm object on its event loop, the way the browser and
// the terminal use it: a shell on a pseudo-terminal, sz and rz typed into it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <sstream>
#include <sys/resource.h>

#include "LrzszPeer.h"
#include "MemoryFileStore.h"
#include "ulvport/CCommXfr.h"
#include "ulvport/core/transfer/EngineFactory.h"
#include "ulvport/XfrProgressWindow.h"

using namespace ulvtest;

namespace {

class ShellComm : public CCommXfr {
public:
    ShellComm() { SetStopQuery([this] { return stopRequested; }); }

    std::string shown;
    bool stopRequested = false;  // the browser's Stop Transfer

    // Opens COM1 as an interactive shell with a known prompt.
    bool OpenShell(const fs::path& portsFile)
    {
        WriteFile(portsFile, "com1 exec:bash --norc --noprofile -i\n");
        SetPortsFile(portsFile.string());
        if (!SetPortOpen(1))
            return false;
        SendBytes("PS1='ULV''PROMPT> '; HISTFILE=/dev/null\n");
        return WaitShown("ULVPROMPT> ");
    }
    bool WaitShown(const std::string& text, int limitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (shown.find(text) == std::string::npos && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return shown.find(text) != std::string::npos;
    }
    // The shell is back when a typed line is answered. An sz that has just
    // left flushed its terminal, which may have thrown away a line typed
    // meanwhile: at the latest a retry is answered.
    bool ShellAnswers(const std::string& line, const std::string& answer)
    {
        shown.clear();
        bool answered = false;
        for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
            SendBytes(line);
            answered = WaitShown(answer, 3000);
        }
        return answered;
    }
    // The browser's wait loop: ReceiveBytes one byte at a time until ZDLE.
    bool WaitForZdle(int limitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        uint8_t byte = 0;
        while (byte != 24 && clock.elapsed() < limitMs) {
            QCoreApplication::processEvents();
            ReceiveBytes(&byte, 1);
        }
        return byte == 24;
    }

protected:
    void DeliverToTerminal(const uint8_t* data, size_t count) override
    {
        shown.append(reinterpret_cast<const char*>(data), count);
    }
};

// Fetches what "sz <szArguments>" sends the browser's way; returns the transfer status.
constexpr int kNoZdleSeen = -100;

int BrowserFetch(ShellComm& comm, const std::string& szArguments, int zdleLimitMs = 10000,
                 const ulvport::ReceivePolicy& policy = {})
{
    comm.FlushQueues();
    comm.SetTerminalInput(CComm::kInputToProgram);
    comm.SendBytes("\nsz " + szArguments + "\n");
    if (!comm.WaitForZdle(zdleLimitMs)) {
        comm.SetTerminalInput(CComm::kInputNormal);
        return kNoZdleSeen;
    }
    comm.SetTerminalInput(CComm::kInputNormal);
    comm.SetProtocol(CCommXfr::kZmodem);
    comm.StartReceive("", policy);
    return comm.WaitTransfer();
}

} // namespace

TEST(CommTransfer, BrowserFetchAndPromptComesBack)
{
    ScratchDir source;
    const std::string page = TextContent(20000);
    WriteFile(source.path / "html3.htm", page);
    ScratchDir cache;
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(source.path / "ports"));
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
    for (int fetch = 0; fetch < 3; ++fetch) {  // again and again on one session
        comm.shown.clear();
        EXPECT_EQ(BrowserFetch(comm, source.path / "html3.htm"), 0) << fetch;
        EXPECT_EQ(comm.GetTransferStatus(), 0);
        EXPECT_TRUE(ReadFile(cache.path / "html3.htm") == page);
        EXPECT_EQ(comm.ReceivedNames(), std::vector<std::string>{"html3.htm"});
        EXPECT_EQ(comm.TransferWindow(), nullptr);  // closed after success
        // The prompt comes once sz has left, so its flush can no longer
        // throw away the line typed next.
        ASSERT_TRUE(comm.WaitShown("ULVPROMPT> ")) << comm.shown;
        comm.SendBytes("echo DONE-$((6*7))\n");
        EXPECT_TRUE(comm.WaitShown("DONE-42")) << comm.shown;
        EXPECT_EQ(comm.shown.find("command not found"), std::string::npos) << comm.shown;
        EXPECT_EQ(comm.shown.find("OO"), std::string::npos) << comm.shown;  // the goodbye is ours
    }
    EXPECT_EQ(cache.Files(), std::vector<std::string>{"html3.htm"});
}

TEST(CommTransfer, FetchPolicyGivesTheDirectoryAndTheNamesTaken)
{
    ScratchDir source;
    WriteFile(source.path / "index", "http://evil/ html9.htm\n");
    WriteFile(source.path / "html3.htm", "<title>page</title>");
    ScratchDir elsewhere;  // the current directory gets nothing
    ScratchDir cache;
    fs::current_path(elsewhere.path);
    WriteFile(cache.path / "index", "http://a/ html1.htm\n");
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(source.path / "ports"));
    ulvport::ReceivePolicy policy;
    policy.directory = cache.path.string();
    policy.acceptedNames = {"html3.htm", "error.msg"};
    policy.resumeOnlyName = "html3.htm";
    const std::string files = (source.path / "index").string() + " " + (source.path / "html3.htm").string();
    EXPECT_EQ(BrowserFetch(comm, files, 10000, policy), 0);
    EXPECT_EQ(comm.ReceivedNames(), std::vector<std::string>{"html3.htm"});
    EXPECT_EQ(ReadFile(cache.path / "html3.htm"), "<title>page</title>");
    EXPECT_EQ(ReadFile(cache.path / "index"), "http://a/ html1.htm\n");
    EXPECT_EQ(cache.Files(), (std::vector<std::string>{"html3.htm", "index"}));
    EXPECT_TRUE(elsewhere.Files().empty());
    EXPECT_TRUE(comm.ShellAnswers("echo DONE-$((6*7))\n", "DONE-42")) << comm.shown;
}

TEST(CommTransfer, UploadToRz)
{
    ScratchDir source;
    const std::string data = RandomContent(300000, 8);
    WriteFile(source.path / "up.bin", data);
    ScratchDir home;  // the shell's working directory: rz writes here
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(source.path / "ports"));
    comm.SetTransferWindow(CCommXfr::kWindowSimple);
    comm.SendBytes("\nrz\n");
    ASSERT_NE(comm.StartSend((source.path / "up.bin").string()), 0);
    EXPECT_EQ(comm.GetTransferStatus(), 1);  // running: transfer commands are off
    EXPECT_FALSE(comm.TransferCommandsEnabled());
    EXPECT_NE(comm.TransferWindow(), nullptr);
    comm.shown.clear();
    EXPECT_EQ(comm.WaitTransfer(), 0);
    EXPECT_TRUE(ReadFile(home.path / "up.bin") == data);
    // rz leaves only after our last bytes, then the prompt comes: its flush
    // can no longer throw away the line typed next.
    ASSERT_TRUE(comm.WaitShown("ULVPROMPT> ")) << comm.shown;
    comm.SendBytes("\n\necho UP-$((6*7))\n");
    EXPECT_TRUE(comm.WaitShown("UP-42"));
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lines of the relay's log ("time up|down count marks") going `direction` and marked `mark`.
int LoggedChunks(const fs::path& log, const std::string& direction, const std::string& mark)
{
    std::istringstream lines(ReadFile(log));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time, way, bytes, marks;
        fields >> time >> way >> bytes >> marks;
        if (way == direction && marks.find(mark) != std::string::npos)
            ++count;
    }
    return count;
}

// rz behind a relay that takes in whatever we write and passes it on at 960
// bytes a second, as the line settings say: the whole file is in the relay
// long before rz has it, and the end of file must not be repeated meanwhile
// (each repeat costs a ZRINIT from rz and a ZFIN from us).
TEST(CommTransfer, UploadThroughASlowBufferingRelayEndsOnce)
{
    const char* sourceDir = std::getenv("ULV_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    ScratchDir source;
    const std::string data = RandomContent(20000, 12);
    WriteFile(source.path / "slow.bin", data);
    ScratchDir target;  // rz runs here
    WriteFile(source.path / "ports", "com1 exec:python3 " + std::string(sourceDir) + "/tests/e2e/app/line_relay.py --counts " +
                                         (source.path / "counts").string() + " --rate 960 --log " +
                                         (source.path / "log").string() + " -- rz -q\n");
    ShellComm comm;
    comm.SetPortsFile((source.path / "ports").string());
    ASSERT_NE(comm.SetLineSettings("9600,n,8,1"), 0);
    ASSERT_NE(comm.SetPortOpen(1), 0);
    ASSERT_NE(comm.StartSend((source.path / "slow.bin").string()), 0);
    QElapsedTimer waited;
    waited.start();
    const double cpuBefore = ProcessCpuSeconds();
    EXPECT_EQ(comm.WaitTransfer(), 0);
    // Waiting sleeps until the line or the transfer's timer has something.
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, waited.elapsed() / 1000.0 / 2);
    // rz renames its file into place as it leaves.
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(target.path / "slow.bin") && comm.IsCarrierDetected() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ReadFile(target.path / "slow.bin") == data);
    EXPECT_EQ(LoggedChunks(source.path / "log", "up", "ZFIN"), 1);
    EXPECT_EQ(LoggedChunks(source.path / "log", "down", "ZRINIT"), 2) << "one at the start, one for the end of file";
}

// Every protocol of the Terminal menu has an engine now; a number outside
// the menu has none, and the choice stays where it was.
TEST(CommTransfer, EveryMenuProtocolHasAnEngineAndOthersNone)
{
    ulvtest::MemoryFileStore files;
    for (int protocol = 0; protocol <= 7; ++protocol) {
        ulvport::ReceiveRequest receive;
        receive.protocol = protocol;
        EXPECT_NE(ulvport::MakeReceiver(receive, files, 0), nullptr) << protocol;
        ulvport::SendRequest send;
        send.protocol = protocol;
        send.path = "f";
        EXPECT_NE(ulvport::MakeSender(send, files, 0), nullptr) << protocol;
    }
    ulvport::ReceiveRequest unknown;
    unknown.protocol = 8;
    EXPECT_EQ(ulvport::MakeReceiver(unknown, files, 0), nullptr);
    ShellComm comm;
    comm.SetProtocol(6);
    comm.SetProtocol(8);
    EXPECT_EQ(comm.GetProtocol(), 6);
}

TEST(CommTransfer, CancelFromTheWindowAndByStopTransfer)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(8 << 20, 9));
    ScratchDir cache;
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(source.path / "ports"));
    for (int expected : {5, 6}) {
        comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            XfrProgressWindow* window = comm.TransferWindow();
            if (!comm.IsTransferRunning() || !window || window->FieldText("bytes").toLongLong() < 100000)
                return;
            if (expected == 5)
                window->findChild<QPushButton*>("cancel")->click();
            else
                comm.stopRequested = true;
        });
        timer.start();
        comm.stopRequested = false;
        EXPECT_EQ(BrowserFetch(comm, source.path / "big.bin"), expected);
        timer.stop();
        comm.stopRequested = false;
        EXPECT_TRUE(cache.Files().empty());  // no partial file
        EXPECT_TRUE(comm.TransferCommandsEnabled());  // a new transfer may start
        ASSERT_NE(comm.TransferWindow(), nullptr);  // the comprehensive window tells why
        EXPECT_EQ(comm.TransferWindow()->FieldText("lastError").toStdString(),
                  ulvport::TransferStatusText(expected));
        EXPECT_TRUE(comm.ShellAnswers("\necho BACK-$((6*7))\n", "BACK-42")) << comm.shown;
    }
}

TEST(CommTransfer, MissingHostFileEndsQuicklyAndThePromptComesBack)
{
    ScratchDir cache;
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(cache.path / "ports"));
    fs::remove(cache.path / "ports");
    // When sz leaves it flushes its terminal, which now and then throws away
    // everything it wrote; then there is no transfer to start at all.
    int status = BrowserFetch(comm, cache.path / "no-such-file.htm", 2000);
    EXPECT_TRUE(status == ulvport::kTransferRemoteCancelled || status == kNoZdleSeen) << status;
    EXPECT_TRUE(cache.Files().empty());
    EXPECT_TRUE(comm.ShellAnswers("echo GONE-$((6*7))\n", "GONE-42")) << comm.shown;
}

TEST(CommTransfer, TerminalDownloadAfterTheUserTypedSz)
{
    ScratchDir source;
    const std::string data = RandomContent(200000, 10);
    WriteFile(source.path / "song of the day.mid", data);
    ScratchDir download;
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(source.path / "ports"));
    // The user types sz in the terminal; its ZRQINIT shows up there.
    comm.SendBytes("sz \"" + (source.path / "song of the day.mid").string() + "\"\n");
    ASSERT_TRUE(comm.WaitShown("B00000000000000"));
    // Download: StartReceive with no name, then "\r\n" to the host, no waiting.
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
    ASSERT_NE(comm.StartReceive(""), 0);
    comm.SendBytes("\r\n");
    EXPECT_EQ(comm.WaitTransfer(), 0);
    EXPECT_TRUE(ReadFile(download.path / "song of the day.mid") == data);
}

std::string BPlusHostProgram()
{
    const char* binary = std::getenv("ULV_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/test-tools/ulv_bplus_host";
}

// The user runs a B+ host program in the shell, then Download or Upload; the
// shell is back afterwards with nothing of the session typed into it.
TEST(CommTransfer, BPlusDownloadAndUploadWithAHostProgramInTheShell)
{
    ScratchDir host;
    const std::string data = RandomContent(100000, 21);
    WriteFile(host.path / "source.bin", data);
    ScratchDir download, uploads;
    WriteFile(uploads.path / "report.txt", TextContent(30000));
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(host.path / "ports"));
    comm.SetProtocol(CCommXfr::kCompuServeBPlus);
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);

    comm.SendBytes("cd " + host.path.string() + " && " + BPlusHostProgram() + " send source.bin \"the file.bin\"\n");
    ulvport::ReceivePolicy into;
    into.directory = download.path.string();
    ASSERT_NE(comm.StartReceive("", into), 0);
    EXPECT_EQ(comm.WaitTransfer(), 0);
    EXPECT_EQ(comm.ReceivedNames(), std::vector<std::string>{"the file.bin"});
    EXPECT_TRUE(ReadFile(download.path / "the file.bin") == data);
    EXPECT_TRUE(comm.ShellAnswers("echo DOWN-$((6*7))\n", "DOWN-42")) << comm.shown;

    comm.SendBytes(BPlusHostProgram() + " receive report.txt\n");
    ASSERT_NE(comm.StartHostNamedSend(uploads.path.string()), 0);
    EXPECT_EQ(comm.WaitTransfer(), 0);
    EXPECT_TRUE(comm.ShellAnswers("echo UP-$((6*7))\n", "UP-42")) << comm.shown;
    EXPECT_TRUE(ReadFile(host.path / "report.txt") == TextContent(30000));
    EXPECT_EQ(comm.shown.find("command not found"), std::string::npos) << comm.shown;
}

// With no host program to answer, a B+ transfer waits for the host's ENQ and
// can be cancelled without a byte going to the shell.
TEST(CommTransfer, BPlusCancelledBeforeTheHostStartsSendsNothing)
{
    ScratchDir dir;
    ShellComm comm;
    ASSERT_TRUE(comm.OpenShell(dir.path / "ports"));
    comm.SetProtocol(CCommXfr::kCompuServeBPlus);
    ASSERT_NE(comm.StartReceive(""), 0);
    EXPECT_EQ(comm.GetTransferStatus(), 1);
    comm.CancelTransfer(ulvport::kTransferCancelledByUser);
    EXPECT_EQ(comm.WaitTransfer(), ulvport::kTransferCancelledByUser);
    EXPECT_TRUE(dir.Files() == std::vector<std::string>{"ports"});
    EXPECT_TRUE(comm.ShellAnswers("echo QUIET-$((6*7))\n", "QUIET-42")) << comm.shown;
}

TEST(TransferWindow, ComprehensiveWindowShowsTheFigures)
{
    bool cancelled = false;
    XfrProgressWindow window(XfrProgressWindow::Style::Comprehensive, "Receiving", [&] { cancelled = true; });
    ulvport::TransferProgress progress;
    progress.fileName = "html3.htm";
    progress.fileSize = 50000;
    progress.bytesDone = 20000;
    progress.sessionBytes = 20000;
    progress.errors = 2;
    progress.lastError = "Bad data subpacket";
    window.ShowProgress(progress, 10.0);
    EXPECT_EQ(window.FieldText("name"), "html3.htm");
    EXPECT_EQ(window.FieldText("size"), "50000");
    EXPECT_EQ(window.FieldText("bytes"), "20000");
    EXPECT_EQ(window.FieldText("cps"), "2000");
    EXPECT_EQ(window.FieldText("left"), "0:15");
    EXPECT_EQ(window.FieldText("errors"), "2");
    EXPECT_EQ(window.FieldText("lastError"), "Bad data subpacket");
    window.findChild<QPushButton*>("cancel")->click();
    EXPECT_TRUE(cancelled);
    window.ShowResult(ulvport::kTransferTimeout, progress);
    EXPECT_EQ(window.FieldText("lastError").toStdString(), ulvport::TransferStatusText(ulvport::kTransferTimeout));
    EXPECT_EQ(window.findChild<QPushButton*>("cancel")->text(), "Close");
}
