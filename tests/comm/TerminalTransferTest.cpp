// Download and Upload from the terminal window against lrzsz on a real line:
// where files land, which protocols ask for a file name, the host's receiver
// started for a ZMODEM upload, and the failure message.
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>

#include "TerminalAppFixture.h"
#include "app/core/AppState.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "comm/terminal/TerminalDownloads.h"
#include "comm/terminal/TerminalTransfers.h"
#include "app/CommInstance.h"

namespace {

// Replaces the file dialogs with a recorder, so a test can tell which question was asked, where
// the dialog would have opened, and answer it without a window. The other helpers check the note
// on the screen and the current directory.
class TerminalTransfer : public TerminalApp {
protected:
    void SetUp() override
    {
        TerminalApp::SetUp();
        // Installed after the base set-up and called in place of a dialog. It keeps a pointer to
        // this fixture, which is why it is taken out again before the fixture is torn down.
        SetTransferFileResponder([this](bool save, const std::string& startDirectory) -> std::optional<std::string> {
            m_questions.push_back(save ? "save" : "open");
            m_startDirectories.push_back(startDirectory);
            return m_answer;
        });
    }
    void TearDown() override
    {
        // An empty function removes the responder, so no later question can reach a fixture that
        // is gone.
        SetTransferFileResponder({});
        TerminalApp::TearDown();
    }
    // Tests of the chosen Download on a sender that starts with the line.
    void TurnAutoZmodemOff() { WriteFile(HomePath("home/ulvane.ini"), "[Terminal]\nautozmodem no\n"); }
    // The note of a download that brought `name`, on the terminal.
    bool ShowsReceived(const std::string& name, qint64 size)
    {
        // The note is compared up to the word "in"; whatever follows it is left open. The size is
        // grouped with spaces, as on the terminal.
        const std::string note = "*** Received " + name + " (" + ulvport::GroupedDigits(static_cast<uintmax_t>(size), ' ') + " bytes) in";
        return WaitFor([&] { return ScreenShows(note); });
    }
    bool InCache() const
    {
        // The path is made canonical because the system reports the current directory with its
        // links resolved, and the two are compared as paths, not as places on disk.
        return std::filesystem::current_path() == std::filesystem::canonical(HomePath("cache").toStdString());
    }

    // "save" stands for a download that asks for a name, "open" for an upload that asks for a
    // file, in the order they were asked.
    std::vector<std::string> m_questions;
    std::vector<std::string> m_startDirectories;
    // Left unset, it acts as a user who cancels the dialog.
    std::optional<std::string> m_answer;
};

TEST_F(TerminalTransfer, ZmodemDownloadLandsInTheDownloadDirectoryWithoutAskingForAName)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("download")));
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    WriteFile(HomePath("host/hello.txt"), "hello from the host\n");
    WritePorts("exec:sz -q " + HomePath("host/hello.txt").toStdString());
    // Otherwise the sender's header could start the transfer by itself, and Download would no
    // longer be what is tested.
    TurnAutoZmodemOff();
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Update(TermCmd::Download).enabled);
    ASSERT_TRUE(Send(TermCmd::Download));
    EXPECT_TRUE(m_questions.empty()) << "ZMODEM carries the file name";
    EXPECT_TRUE(InCache());
    // A download goes on after the command returns, so the status and the file are looked at only
    // after this wait.
    TheComm().WaitTransfer();
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_EQ(ReadFile(HomePath("download/hello.txt")), "hello from the host\n");
    // "hello from the host" and its line feed make 20 bytes.
    EXPECT_TRUE(ShowsReceived("hello.txt", 20));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// The sender's first header alone starts the download, and the receiver
// answers it without waiting for a repeat.
TEST_F(TerminalTransfer, ASendersFirstHeaderStartsAZmodemDownloadWhateverProtocolIsChosen)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    // 30004 bytes, so the transfer needs many packets instead of ending with its first.
    const QByteArray data = QByteArray(30000, 'z') + "end\n";
    WriteFile(HomePath("host/auto.txt"), data);
    WritePorts("exec:bash --norc --noprofile");
    Start();
    ActivateTerminal();
    // Kermit is picked on purpose, to show that the sender's header counts and not the menu's
    // choice.
    ASSERT_TRUE(Send(TermCmd::ProtocolKermit));
    TheComm().SendBytes("cd '" + HomePath("host").toStdString() + "' && sz -q auto.txt\n");
    // Nothing in the program starts this download, so the test must first see it running; waiting
    // for its end straight away could return before it began.
    ASSERT_TRUE(WaitFor([] { return TheComm().IsTransferRunning(); })) << "nothing chosen, the download runs";
    TheComm().WaitTransfer();
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_EQ(ReadFile(HomePath("download/auto.txt")), data);
    EXPECT_TRUE(ShowsReceived("auto.txt", data.size()));
    EXPECT_EQ(TheComm().GetProtocol(), 6) << "the protocol chosen stays";
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_TRUE(InCache());
}

TEST_F(TerminalTransfer, XmodemDownloadAsksForAName)
{
    StartOnLoopback();
    ASSERT_TRUE(Send(TermCmd::ProtocolXmodemCrc));
    ASSERT_TRUE(Send(TermCmd::Download));
    // No answer is set, so the dialog is asked once and cancelled.
    EXPECT_EQ(m_questions, std::vector<std::string>{"save"});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_TRUE(InCache());
    ASSERT_TRUE(WaitFor([this] { return LineBytes().endsWith("\r\n"); }));
    EXPECT_EQ(LineBytes(), QByteArray("\r\n")) << "cancelled: nothing started, the line gets its CR LF";
}

// The cache is the current directory: a download that fell back to it could
// replace the cache index with a file the host calls "index".
TEST_F(TerminalTransfer, ADownloadNamedIndexLandsInTheDownloadDirectoryMadeAtStartUp)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    WriteFile(HomePath("host/index"), "from the host\n");
    WritePorts("exec:sz -q " + HomePath("host/index").toStdString());
    TurnAutoZmodemOff();
    Start();
    ASSERT_TRUE(QFileInfo(HomePath("download")).isDir());
    // Written after the start and before the download, so its content is known at the moment a
    // misplaced file could overwrite it.
    WriteFile(HomePath("cache/index"), "http://a/ html1.htm\n");
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::Download));
    TheComm().WaitTransfer();
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(ReadFile(HomePath("download/index")), "from the host\n");
    EXPECT_EQ(ReadFile(HomePath("cache/index")), "http://a/ html1.htm\n");
    EXPECT_TRUE(InCache());
}

TEST_F(TerminalTransfer, WithoutADownloadDirectoryTheDownloadIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    WriteFile(HomePath("host/index"), "from the host\n");
    // A plain file under this name keeps the program from making the directory at start-up.
    WriteFile(HomePath("download"), "a file where the directory should be");
    WritePorts("exec:sz -q " + HomePath("host/index").toStdString());
    TurnAutoZmodemOff();
    Start();
    WriteFile(HomePath("cache/index"), "http://a/ html1.htm\n");
    ActivateTerminal();
    // The command itself is handled; the refusal shows in the message and in the transfer that
    // doesn't run.
    ASSERT_TRUE(Send(TermCmd::Download));
    EXPECT_EQ(m_messages, QStringList{"Can't find Ulvane download directory !"});
    EXPECT_FALSE(TheComm().IsTransferRunning()) << "nothing is received anywhere else";
    EXPECT_EQ(ReadFile(HomePath("cache/index")), "http://a/ html1.htm\n");
    EXPECT_TRUE(InCache());
    // The refusal must not leave the command greyed out, or the user couldn't try again.
    EXPECT_TRUE(Update(TermCmd::Download).enabled);
}

TEST_F(TerminalTransfer, ZmodemUploadStartsTheHostReceiverFirst)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("up")));
    WriteFile(HomePath("up/Mixed-Case.TXT"), QByteArray(5000, 'u'));
    m_answer = HomePath("up/Mixed-Case.TXT").toStdString();
    WritePorts("exec:bash --norc --noprofile");
    Start();
    ActivateTerminal();
    // Unlike a download, an upload has finished by the time the command returns, so the status can
    // be read without a wait.
    ASSERT_TRUE(Send(TermCmd::Upload));
    EXPECT_EQ(m_questions, std::vector<std::string>{"open"});
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    // The shell inherits the program's current directory, which is the cache, so that is where the
    // host's receiver puts the file.
    EXPECT_EQ(ReadFile(HomePath("cache/Mixed-Case.TXT")), QByteArray(5000, 'u'))
        << "rz ran in the shell's directory and got the file under its own name";
    EXPECT_TRUE(InCache());
    EXPECT_TRUE(Update(TermCmd::Upload).enabled);
}

// The user types the host's command into the shell, then picks Download or
// Upload: every protocol of the XMODEM family, against lrzsz.
struct ShellCase {
    int protocol;
    const char* label;
    const char* sendCommand;     // the host sends "file"
    const char* receiveCommand;  // the host receives; XMODEM gets the name
    bool sizeKnown;              // YMODEM: no padding
};
// The name isn't part of the commands; the tests add it where the protocol needs it. For lrzsz, -k
// makes the sender use 1K blocks and -c makes the receiver ask for CRC, which the 1K case needs as
// well.
const ShellCase kShellCases[] = {
    {TermCmd::ProtocolXmodemChecksum, "checksum", "sx -q", "rx -q", false},
    {TermCmd::ProtocolXmodemCrc, "crc", "sx -q", "rx -c -q", false},
    {TermCmd::ProtocolXmodem1K, "1k", "sx -k -q", "rx -c -q", false},
    {TermCmd::ProtocolYmodem, "ymodem", "sb -q", "rb -q", true},
    {TermCmd::ProtocolYmodemG, "ymodem-g", "sb -q", "rb -q", true},
};

QByteArray Padded(const QByteArray& data, bool sizeKnown)
{
    // XMODEM has no field for the file's size, so the last block is filled up with 0x1a and the
    // filling stays in the file. 30001 bytes leave 49 over, so 79 are added and 30080 arrive. The
    // same holds for 1K: after 29 large blocks, the remaining 305 bytes go out in three blocks of
    // 128.
    if (sizeKnown || data.size() % 128 == 0)
        return data;
    return data + QByteArray(128 - data.size() % 128, '\x1a');
}

QByteArray Random(int size)
{
    QByteArray data(size, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        // The middle bits are used because the lowest bits of such a generator repeat after a very
        // short cycle. The unsigned arithmetic wraps around by definition.
        c = static_cast<char>(state >> 16);
    }
    return data;
}

TEST_F(TerminalTransfer, XmodemFamilyDownloadAfterTheUserTypedTheSendCommand)
{
    // The length isn't a multiple of 128, so a missing or wrong padding shows up.
    const QByteArray data = Random(30001);
    for (const ShellCase& c : kShellCases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QDir().mkpath(HomePath("host")));
        WriteFile(HomePath("host/song of the day.mid"), data);
        WritePorts("exec:bash --norc --noprofile");
        Start();
        ActivateTerminal();
        // The fixture lives through all the rounds, so the questions of the round before must go.
        m_questions.clear();
        // XMODEM takes this path from the dialog. The YMODEM cases never ask and get the same name
        // from the host, so one check of the file serves both.
        m_answer = HomePath("download/song of the day.mid").toStdString();
        ASSERT_TRUE(Send(c.protocol));
        TheComm().SendBytes("cd '" + HomePath("host").toStdString() + "' && " + c.sendCommand + " 'song of the day.mid'\n");
        ASSERT_TRUE(Send(TermCmd::Download));
        EXPECT_EQ(m_questions.size(), c.sizeKnown ? 0u : 1u) << "only XMODEM asks for a name";
        TheComm().WaitTransfer();
        EXPECT_EQ(TheComm().GetTransferStatus(), 0);
        // Compared inside EXPECT_TRUE, which reports a plain false; EXPECT_EQ would print both
        // files, some 30000 bytes of noise each.
        EXPECT_TRUE(ReadFile(HomePath("download/song of the day.mid")) == Padded(data, c.sizeKnown));
        // The note gives the size as written to disk, so the padding is counted in it.
        EXPECT_TRUE(ShowsReceived("song of the day.mid", Padded(data, c.sizeKnown).size()));
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
        EXPECT_TRUE(InCache());
        // Without this the next protocol could pass on the file left by this one.
        QFile::remove(HomePath("download/song of the day.mid"));
        Stop();
    }
}

TEST_F(TerminalTransfer, XmodemFamilyUploadAfterTheUserTypedTheReceiveCommand)
{
    const QByteArray data = Random(30001);
    for (const ShellCase& c : kShellCases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QDir().mkpath(HomePath("up")));
        ASSERT_TRUE(QDir().mkpath(HomePath("host")));
        WriteFile(HomePath("up/my file.bin"), data);
        m_answer = HomePath("up/my file.bin").toStdString();
        WritePorts("exec:bash --norc --noprofile");
        Start();
        ActivateTerminal();
        ASSERT_TRUE(Send(c.protocol));
        // The YMODEM receiver learns the name from the sender; the XMODEM receiver has to be told,
        // in quotes because of the space.
        std::string name = c.sizeKnown ? "" : " 'my file.bin'";
        TheComm().SendBytes("cd '" + HomePath("host").toStdString() + "' && " + c.receiveCommand + name + "\n");
        ASSERT_TRUE(Send(TermCmd::Upload));
        EXPECT_EQ(TheComm().GetTransferStatus(), 0);
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
        // The receiver renames its file into place as it leaves.
        EXPECT_TRUE(WaitFor([&] { return ReadFile(HomePath("host/my file.bin")) == Padded(data, c.sizeKnown); }));
        // The shell is still there (no end of file of ours reached it). A
        // receiver that has just left flushed its terminal, which may have
        // thrown away a line typed meanwhile: at the latest a retry is answered.
        bool answered = false;
        // Ends with the first answer and gives up after five tries.
        for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
            TheComm().SendBytes("echo UP-$((6*7)) > '" + HomePath("host/alive").toStdString() + "'\n");
            // The answer goes to a file, and only a shell that really ran the line can have turned
            // the sum into 42.
            answered = WaitFor([&] { return ReadFile(HomePath("host/alive")) == "UP-42\n"; }, 3000);
        }
        // Collected so that a failure shows what was on the screen.
        std::string screen;
        for (const std::string& row : ScreenRows())
            screen += row + "\n";
        EXPECT_TRUE(answered) << screen;
        QFile::remove(HomePath("host/my file.bin"));
        // The next round must create this file anew; an old one would answer for a shell that is
        // gone.
        QFile::remove(HomePath("host/alive"));
        Stop();
    }
}

TEST_F(TerminalTransfer, KermitUploadSendsNoReceiverCommandAndReportsTheFailure)
{
    WriteFile(HomePath("home/data.bin"), "data");
    m_answer = HomePath("home/data.bin").toStdString();
    StartOnLoopback();
    // Nobody answers on this line: the transfer is stopped once our first
    // packet has arrived.
    TheComm().SetStopQuery([this] { return LineBytes().startsWith('\x01') && LineBytes().endsWith('\r'); });
    ASSERT_TRUE(Send(TermCmd::ProtocolKermit));
    ASSERT_TRUE(Send(TermCmd::Upload));
    // The query refers to this test's fixture and would otherwise stop later transfers too.
    TheComm().SetStopQuery({});
    EXPECT_EQ(m_questions, std::vector<std::string>{"open"});
    EXPECT_EQ(m_messages, QStringList{"File upload failed."});
    ASSERT_TRUE(WaitFor([this] { return LineBytes().endsWith("\n\n"); }));
    EXPECT_TRUE(LineBytes().startsWith("\x01")) << "the Send-Init comes first, no receiver command";
    // "rz" is the command a ZMODEM upload types for the host; Kermit must leave it out.
    EXPECT_FALSE(LineBytes().contains("rz"));
    EXPECT_TRUE(InCache());
}

TEST_F(TerminalTransfer, KermitDownloadFromGkermitLandsInTheDownloadDirectory)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("download")));
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    QByteArray page(70000, '\0');
    // The pattern mixes zero, control bytes and bytes above 127, which Kermit has to quote or pass
    // unchanged: i = 1 gives 989, whose low byte is 221. The largest product is about 554 million
    // and still fits in an int.
    for (int i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>((i * 7919) >> 3);
    WriteFile(HomePath("host/page.htm"), page);
    // As typed in the terminal: banners and the first Send-Init go to the
    // screen before Download is chosen.
    WritePorts("exec:gkermit -s " + HomePath("host/page.htm").toStdString());
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::ProtocolKermit));
    ASSERT_TRUE(Send(TermCmd::Download));
    EXPECT_TRUE(m_questions.empty()) << "Kermit carries the file name";
    TheComm().WaitTransfer();
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_EQ(ReadFile(HomePath("download/page.htm")), page);
    EXPECT_TRUE(ShowsReceived("page.htm", page.size()));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_TRUE(InCache());
}

TEST_F(TerminalTransfer, KermitUploadToCkermit)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("up")));
    QByteArray data(50000, '\0');
    // The shifted part changes the pattern from one block of 256 bytes to the next, so a lost or
    // repeated block can't go unnoticed: position 0 holds 0 and position 256 holds 1.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 131 + (i >> 8));
    WriteFile(HomePath("up/Mixed-Case.BIN"), data);
    m_answer = HomePath("up/Mixed-Case.BIN").toStdString();
    WritePorts("exec:kermit -r");
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::ProtocolKermit));
    ASSERT_TRUE(Send(TermCmd::Upload));
    EXPECT_EQ(m_questions, std::vector<std::string>{"open"});
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    // C-Kermit runs in the program's directory and keeps our spelling.
    ASSERT_TRUE(WaitFor([this] { return ReadFile(HomePath("cache/Mixed-Case.BIN")).size() == 50000; }));
    EXPECT_EQ(ReadFile(HomePath("cache/Mixed-Case.BIN")), data);
}

// The far side of the line is our stand-in B+ host program.
std::string BPlusHost(const std::string& arguments)
{
    // The variable names the build directory; without it the tool is looked for below the current
    // one. The result begins with "exec:", five characters that the upload tests cut off to put
    // the command inside a shell line.
    const char* binary = std::getenv("ULV_BINARY_DIR");
    return "exec:" + std::string(binary ? binary : ".") + "/test-tools/ulv_bplus_host " + arguments;
}

TEST_F(TerminalTransfer, CompuServeDownloadLandsInTheDownloadDirectoryWithoutAskingForAName)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("download")));
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    WriteFile(HomePath("host/page.htm"), "<p>from the B+ host</p>\n");
    // The last argument is the name the host announces, different from the file it reads, so the
    // check below shows that the announced name wins. The quotes keep its space inside one
    // argument.
    WritePorts(BPlusHost("send " + HomePath("host/page.htm").toStdString() + " \"day page.htm\""));
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::ProtocolCompuServeBPlus));
    ASSERT_TRUE(Send(TermCmd::Download));
    EXPECT_TRUE(m_questions.empty()) << "the host names the file";
    TheComm().WaitTransfer();
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_EQ(ReadFile(HomePath("download/day page.htm")), "<p>from the B+ host</p>\n");
    // The page is 24 bytes long with its line feed.
    EXPECT_TRUE(ShowsReceived("day page.htm", 24));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// Upload asks for no file: the host names it, and it is taken from the
// directory the file dialog would have opened in.
TEST_F(TerminalTransfer, CompuServeUploadSendsTheFileTheHostAsksFor)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    ASSERT_TRUE(QDir().mkpath(HomePath("cache")));
    WriteFile(HomePath("cache/notes.txt"), "my notes\n");
    // The host asks with a path in front, but only the last part of the name counts, and the file
    // comes from the cache. The shell first changes to the host directory so that the received
    // file lands there, apart from the one sent.
    WritePorts("exec:sh -c \"cd " + HomePath("host").toStdString() + " && exec " +
               BPlusHost("receive ../../etc/notes.txt").substr(5) + "\"");
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::ProtocolCompuServeBPlus));
    ASSERT_TRUE(Send(TermCmd::Upload));
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(TheComm().GetTransferStatus(), 0);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    // "my notes" and its line feed make 9 bytes; the size is awaited because the host writes the
    // file by itself.
    ASSERT_TRUE(WaitFor([this] { return QFileInfo(HomePath("host/notes.txt")).size() == 9; }));
    EXPECT_EQ(ReadFile(HomePath("host/notes.txt")), "my notes\n");
    EXPECT_TRUE(InCache());
}

TEST_F(TerminalTransfer, CompuServeUploadOfAFileThatIsNotThereFails)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("host")));
    // No file of this name is made in the test, so the upload has nothing to send.
    WritePorts("exec:sh -c \"cd " + HomePath("host").toStdString() + " && exec " +
               BPlusHost("receive missing.txt").substr(5) + "\"");
    Start();
    ActivateTerminal();
    ASSERT_TRUE(Send(TermCmd::ProtocolCompuServeBPlus));
    ASSERT_TRUE(Send(TermCmd::Upload));
    EXPECT_TRUE(m_questions.empty());
    // A missing file ends in the ordinary failure message, and no dialog opens to ask for another.
    EXPECT_EQ(m_messages, QStringList{"File upload failed."});
}

TEST_F(TerminalTransfer, ACancelledTransferLeavesTheTransferCommandsOn)
{
    ASSERT_TRUE(QDir().mkpath(HomePath("download")));
    StartOnLoopback();
    // Nobody sends on this line, so the download stays open and the disabled commands can be
    // observed.
    ASSERT_TRUE(Send(TermCmd::Download));
    EXPECT_FALSE(Update(TermCmd::Download).enabled) << "one transfer at a time";
    EXPECT_FALSE(Update(TermCmd::ProtocolKermit).enabled);
    TheComm().CancelTransfer();
    // Cancelling only asks for the stop; the status is read after the transfer has ended.
    TheComm().WaitTransfer();
    // 0 is the status of a transfer that succeeded, and 6 goes with the note "Transfer stopped" on
    // the screen.
    EXPECT_EQ(TheComm().GetTransferStatus(), 6);
    EXPECT_TRUE(WaitFor([this] { return ScreenShows("*** Download failed (Transfer stopped)"); }));
    EXPECT_TRUE(Update(TermCmd::Download).enabled);
    EXPECT_TRUE(Update(TermCmd::Upload).enabled);
    EXPECT_TRUE(Update(TermCmd::ProtocolKermit).enabled);
}

// Run from another directory, the file dialogs still open in the directory
// of the transfer and the current directory is left where it was.
TEST_F(TerminalTransfer, TransfersNeitherUseNorMoveTheCurrentDirectory)
{
    // startDirectory is relative to the test's home directory.
    struct Case {
        int protocol;
        int command;
        const char* question;
        const char* startDirectory;
    };
    // The three rows cover a name asked for a download and a file asked for an upload, with and
    // without a command to the host's receiver. No answer is set, so each dialog is cancelled.
    const Case kCases[] = {
        {TermCmd::ProtocolXmodemCrc, TermCmd::Download, "save", "download"},
        {TermCmd::ProtocolKermit, TermCmd::Upload, "open", "cache"},
        {TermCmd::ProtocolZmodem, TermCmd::Upload, "open", "cache"},
    };
    WritePorts("exec:cat");
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.question) + " in " + c.startDirectory);
        m_questions.clear();
        m_startDirectories.clear();
        Start();
        ActivateTerminal();
        const std::filesystem::path elsewhere = std::filesystem::canonical(HomePath("home").toStdString());
        // Done after the start, because the program makes the cache its current directory while
        // starting and would undo an earlier change.
        std::filesystem::current_path(elsewhere);
        ASSERT_TRUE(Send(c.protocol));
        ASSERT_TRUE(Send(c.command));
        EXPECT_EQ(m_questions, std::vector<std::string>{c.question});
        EXPECT_EQ(m_startDirectories, std::vector<std::string>{HomePath(c.startDirectory).toStdString()});
        // The path was made canonical above, so it can be compared directly with what the system
        // reports.
        EXPECT_EQ(std::filesystem::current_path(), elsewhere);
        Stop();
    }
}

} // namespace
