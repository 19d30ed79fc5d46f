// Our B+ terminal against our B+ host back to back in memory, simulated time:
// downloads and uploads of every size whole and a byte at a time, the names
// the host gives made safe, refusals, cancels with the failure packet and the
// panic abort, and a noisy channel that may fail a transfer but never passes
// wrong content as a success.
#include <gtest/gtest.h>

#include "EnginePair.h"
#include "LrzszPeer.h"
#include "MemoryFileStore.h"
#include "NoisyChannel.h"
#include "ulvport/core/transfer/BPlusHost.h"
#include "ulvport/core/transfer/BPlusTerminal.h"

using namespace ulvport;
using namespace ulvport::bplus;
using ulvtest::MemoryFileStore;
using ulvtest::NoisyChannel;
using ulvtest::RandomContent;
using ulvtest::RunPair;

namespace {

HostOptions Download(const std::string& path, const std::string& name)
{
    HostOptions options;
    options.role = HostOptions::Role::Download;
    options.path = path;
    options.name = name;
    return options;
}

HostOptions Upload(const std::string& name)
{
    HostOptions options;
    options.role = HostOptions::Role::Upload;
    options.name = name;
    return options;
}

TerminalOptions TerminalFor(TerminalOptions::Role role)
{
    TerminalOptions options;
    options.role = role;
    return options;
}

} // namespace

TEST(BPlusLoopback, DownloadsOfEverySizeWholeAndByteByByte)
{
    for (size_t size : {0u, 1u, 1023u, 1024u, 1025u, 100000u, 1u << 20})
        for (size_t slice : {size_t(1), size_t(4096)}) {
            if (slice == 1 && size > 5000)
                continue;
            MemoryFileStore hostFiles, ours;
            hostFiles.files["src"] = RandomContent(size, static_cast<uint32_t>(size));
            BPlusHost host(hostFiles, Download("src", "data file.bin"), 0);
            BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Download), 0);
            RunPair(host, terminal, slice);
            EXPECT_EQ(terminal.Status(), kTransferSuccess) << size << " " << terminal.Progress().lastError;
            EXPECT_EQ(host.Status(), kTransferSuccess) << size << " " << host.Progress().lastError;
            EXPECT_EQ(ours.files["data file.bin"], hostFiles.files["src"]) << size;
            EXPECT_EQ(terminal.StoredNames(), std::vector<std::string>{"data file.bin"});
        }
}

TEST(BPlusLoopback, UploadsOfEverySizeWholeAndByteByByte)
{
    for (size_t size : {0u, 1u, 2047u, 100000u, 1u << 20})
        for (size_t slice : {size_t(1), size_t(4096)}) {
            if (slice == 1 && size > 5000)
                continue;
            MemoryFileStore hostFiles, ours;
            ours.files["my notes.txt"] = RandomContent(size, static_cast<uint32_t>(size) + 1);
            BPlusHost host(hostFiles, Upload("my notes.txt"), 0);
            BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Upload), 0);
            RunPair(terminal, host, slice);
            EXPECT_EQ(terminal.Status(), kTransferSuccess) << size << " " << terminal.Progress().lastError;
            EXPECT_EQ(host.Status(), kTransferSuccess) << size << " " << host.Progress().lastError;
            EXPECT_EQ(hostFiles.files["my notes.txt"], ours.files["my notes.txt"]) << size;
        }
}

TEST(BPlusLoopback, TheHostNamesOnlyBareFiles)
{
    // Downloads: the name is stored bare; a given name wins.
    {
        MemoryFileStore hostFiles, ours;
        hostFiles.files["src"] = "abc";
        BPlusHost host(hostFiles, Download("src", "../../etc/evil\x01.txt"), 0);
        BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Download), 0);
        RunPair(host, terminal);
        EXPECT_EQ(terminal.Status(), kTransferSuccess);
        ASSERT_EQ(terminal.StoredNames().size(), 1u);
        EXPECT_EQ(terminal.StoredNames()[0].find('/'), std::string::npos);
        EXPECT_EQ(terminal.StoredNames()[0].find('\x01'), std::string::npos);
    }
    // Uploads: a path asks for the bare name in our directory, nothing else.
    {
        MemoryFileStore hostFiles, ours;
        ours.files["/etc/passwd"] = "secret";
        ours.files["passwd"] = "the one in the upload directory";
        BPlusHost host(hostFiles, Upload("/etc/passwd"), 0);
        BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Upload), 0);
        RunPair(terminal, host);
        EXPECT_EQ(terminal.Status(), kTransferSuccess);
        EXPECT_EQ(hostFiles.files["passwd"], "the one in the upload directory");
    }
}

TEST(BPlusLoopback, RefusalsEndBothSidesWithTheirReasons)
{
    struct Case {
        const char* what;
        HostOptions host;
        TerminalOptions::Role role;
        int terminalStatus;
        int hostStatus;
    };
    const Case kCases[] = {
        {"missing upload", Upload("nothing here"), TerminalOptions::Role::Upload, kTransferFileError,
         kTransferRemoteCancelled},
        {"download offered to an upload", Download("src", "f"), TerminalOptions::Role::Upload,
         kTransferProtocolError, kTransferRemoteCancelled},
        {"upload asked of a download", Upload("f"), TerminalOptions::Role::Download, kTransferProtocolError,
         kTransferRemoteCancelled},
    };
    for (const Case& c : kCases) {
        MemoryFileStore hostFiles, ours;
        hostFiles.files["src"] = "x";
        ours.files["f"] = "y";
        BPlusHost host(hostFiles, c.host, 0);
        BPlusTerminal terminal(ours, TerminalFor(c.role), 0);
        RunPair(host, terminal);
        EXPECT_EQ(terminal.Status(), c.terminalStatus) << c.what;
        EXPECT_EQ(host.Status(), c.hostStatus) << c.what;
    }
}

TEST(BPlusLoopback, CancelSendsTheFailurePacketAndKeepsNoPartialFile)
{
    MemoryFileStore hostFiles, ours;
    hostFiles.files["src"] = RandomContent(200000, 9);
    BPlusHost host(hostFiles, Download("src", "big"), 0);
    BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Download), 0);
    RunPair(host, terminal, 4096, nullptr, nullptr, nullptr, 50000);
    EXPECT_EQ(terminal.Status(), kTransferCancelledByProgram);
    EXPECT_EQ(host.Status(), kTransferRemoteCancelled);
    EXPECT_EQ(ours.files.count("big"), 0u);
}

TEST(BPlusLoopback, APeerThatIgnoresTheFailurePacketGetsThePanicAbort)
{
    // The terminal cancels while everything it sends is lost: the host,
    // still sending, hears nothing; the panic abort is the last resort and
    // ends the host too once it does get through.
    MemoryFileStore hostFiles, ours;
    hostFiles.files["src"] = RandomContent(300000, 4);
    BPlusHost host(hostFiles, Download("src", "f"), 0);
    BPlusTerminal terminal(ours, TerminalFor(TerminalOptions::Role::Download), 0);
    uint64_t now = 0;
    for (int round = 0; round < 100000 && !terminal.Finished(); ++round) {
        std::string data = host.TakeOutput(4096, now);
        terminal.Receive(reinterpret_cast<const uint8_t*>(data.data()), data.size(), now);
        std::string answer = terminal.TakeOutput(4096, now);
        bool cancelled = terminal.Progress().sessionBytes > 20000;
        if (cancelled && round % 2 == 0)
            terminal.Cancel(kTransferCancelledByUser, now);
        if (!cancelled)
            host.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
        now += 20;
        host.Tick(now);
        terminal.Tick(now);
    }
    ASSERT_TRUE(terminal.Finished());
    EXPECT_EQ(terminal.Status(), kTransferCancelledByUser);
    std::string last = terminal.TakeOutput(4096, now);
    ASSERT_GE(last.size(), 4u);
    EXPECT_EQ(last.substr(last.size() - 4), std::string(4, '\x10'));
    host.Receive(reinterpret_cast<const uint8_t*>(last.data()), last.size(), now);
    EXPECT_TRUE(host.Finished());
    EXPECT_EQ(host.Status(), kTransferRemoteCancelled);
}

TEST(BPlusLoopback, NoisyLinesEndCorrectOrFailedNeverWrong)
{
    int succeeded = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        bool upload = seed % 2 == 0;
        double rate = seed % 3 == 0 ? 1e-3 : 1e-4;
        MemoryFileStore hostFiles, ours;
        std::string content = RandomContent(60000, seed);
        (upload ? ours.files["f"] : hostFiles.files["src"]) = content;
        BPlusHost host(hostFiles, upload ? Upload("f") : Download("src", "f"), 0);
        BPlusTerminal terminal(ours, TerminalFor(upload ? TerminalOptions::Role::Upload : TerminalOptions::Role::Download), 0);
        NoisyChannel forward(rate, seed), backward(rate, seed + 100);
        if (upload)
            RunPair(terminal, host, 4096, &forward, &backward);
        else
            RunPair(host, terminal, 4096, &forward, &backward);
        ASSERT_TRUE(terminal.Finished()) << seed;
        if (terminal.Status() == kTransferSuccess) {
            ++succeeded;
            EXPECT_EQ((upload ? hostFiles.files["f"] : ours.files["f"]), content) << "seed " << seed;
        } else if (!upload) {
            EXPECT_EQ(ours.files.count("f"), 0u) << "no partial file, seed " << seed;
        }
    }
    EXPECT_GE(succeeded, 18) << "recovery works for most noisy runs";
}
