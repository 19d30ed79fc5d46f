// A stand-in B+ host for tests and benchmarks, run on the far side of a line
// (a pseudo-terminal, an exec: line): it puts its terminal in raw mode and
// runs our host engine on standard input and output.
//   ulv_bplus_host send PATH NAME     the terminal downloads PATH as NAME
//   ulv_bplus_host receive NAME       the terminal uploads NAME (stored here)
// Before the verb, "--timeout MS" shortens the wait for an acknowledgement.
// Exits 0 when the transfer succeeded.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "ulvport/core/transfer/BPlusHost.h"
#include "ulvport/core/transfer/DiskFileStore.h"

using namespace ulvport;
using namespace ulvport::bplus;

namespace {

uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void MakeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return;
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

bool WriteAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    if (argc > 2 && std::string(argv[1]) == "--timeout") {
        options.timing.replyTimeoutMs = std::stoul(argv[2]);
        options.enquiryIntervalMs = std::min<uint64_t>(options.enquiryIntervalMs, options.timing.replyTimeoutMs);
        argc -= 2;
        argv += 2;
    }
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "send" && argc == 4) {
        options.role = HostOptions::Role::Download;
        options.path = argv[2];
        options.name = argv[3];
    } else if (verb == "receive" && argc == 3) {
        options.role = HostOptions::Role::Upload;
        options.name = argv[2];
    } else {
        const char usage[] = "usage: ulv_bplus_host send PATH NAME | receive NAME\n";
        (void)!write(STDERR_FILENO, usage, sizeof usage - 1);
        return 2;
    }
    MakeRaw(STDIN_FILENO);
    DiskFileStore files(std::filesystem::current_path().string());
    BPlusHost host(files, options, NowMs());
    while (!host.Finished()) {
        if (!WriteAll(host.TakeOutput(65536, NowMs())))
            return 1;
        pollfd waiter{STDIN_FILENO, POLLIN, 0};
        poll(&waiter, 1, 50);
        if (waiter.revents & POLLIN) {
            uint8_t buffer[16384];
            ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                host.LineLost(NowMs());
                break;
            }
            host.Receive(buffer, static_cast<size_t>(n), NowMs());
        } else if (waiter.revents & (POLLHUP | POLLERR)) {
            host.LineLost(NowMs());
            break;
        }
        host.Tick(NowMs());
    }
    WriteAll(host.TakeOutput(65536, NowMs()));
    tcdrain(STDOUT_FILENO);
    return host.Status() == kTransferSuccess ? 0 : 1;
}
