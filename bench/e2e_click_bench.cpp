// Click to page over an exec: line: a 20 KB page fetched by ulvagent on the
// simulated shell account, the line held to 960 bytes per second each way
// (tests/e2e/app/line_relay.py: no time banked while a direction is idle, a
// byte never before its slot). The figure is the time from the click on the
// link to the page painted, less the payload's own time at line rate: what
// typing the command, the host's programs, ZMODEM's framing and handshakes,
// the end of the session and the page's layout cost on top. Each round is a
// fresh program logged in afresh; min, median and max over the rounds.
//   build/bench/e2e_click_bench [rounds]

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "tests/e2e/app/BrowserHarness.h"
#include "tests/e2e/app/LineLog.h"

namespace {

constexpr int kLineRate = 960;
constexpr double kPageBytes = 20480;

double Seconds(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

class ClickOverExecLine : public BrowserOnAccount {
public:
    void TestBody() override {}

    // Seconds from the click to the page painted; negative when it did not come.
    // Prints where the time went, from the relay's line log.
    double ClickToPage()
    {
        SetUp();
        const std::string address = SiteUrl("/big.htm");
        Start(QByteArray(("<html><head><title>Start</title></head><body><a href=\"" + address +
                          "\">A 20 KB page</a></body></html>")
                             .c_str()),
              kLineRate);
        LogIn();
        AppSettings& settings = TheApp().settings;
        settings.hostProgram = HostProgram::ulvagent;
        settings.loadInlineImages = false;
        const QPoint link = LinkPoint(address);
        const auto clicked = std::chrono::steady_clock::now();
        {
            Watchdog watchdog(std::chrono::seconds(120));
            QTest::mouseClick(View()->Canvas(), Qt::LeftButton, {}, link);
        }
        WaitFor([this] { return Title() == "A 20 KB Page"; }, std::chrono::seconds(120));
        Paint();
        const auto shown = std::chrono::steady_clock::now();
        const bool ok = Title() == "A 20 KB Page" && m_messages.isEmpty();
        const double from = Seconds(clicked), to = Seconds(shown);
        const linelog::FetchPhases phases =
            linelog::PhasesOf(linelog::Read(HomePath("line-log").toStdString(), from), from, to);
        TearDown();
        if (!ok)
            return -1;
        if (phases.Complete())
            linelog::PrintPhases(phases, static_cast<long>(kPageBytes));
        return to - from;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double payload = kPageBytes / kLineRate;
    std::vector<double> overheads;
    for (int round = 0; round < rounds; ++round) {
        ClickOverExecLine browser;
        const double seconds = browser.ClickToPage();
        if (seconds < 0) {
            std::fprintf(stderr, "round %d: the page did not arrive\n", round + 1);
            return 1;
        }
        overheads.push_back(seconds - payload);
        std::printf("round %d: click to page %.2f s, over the payload's %.2f s: %.2f s\n", round + 1, seconds,
                    payload, seconds - payload);
        std::fflush(stdout);
    }
    std::sort(overheads.begin(), overheads.end());
    std::printf("20 KB at %d B/s on an exec: line, click to page over the payload's line time: "
                "min %.2f s, median %.2f s, max %.2f s (%d rounds)\n",
                kLineRate, overheads.front(), overheads[overheads.size() / 2], overheads.back(), rounds);
    return 0;
}
