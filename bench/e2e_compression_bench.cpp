// Compressed pages over a modem: a 100 KB page of today (styles, scripts,
// boxes, varied text) from the click on its link to the page on screen, over
// the simulated account's line held to 960 bytes per second (9600 bit/s),
// fetched by ulvagent with -z and without. One run each; the baseline is the
// run without -z, and the payload's time at line rate is printed beside them.
//   build/bench/e2e_compression_bench

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

constexpr int kLineRate = 960;
constexpr double kPageBytes = 102400;

// The browser on the account, driven outside a test run.
class PageOverModem : public BrowserOnAccount {
public:
    void TestBody() override {}

    // Seconds from the click to the page painted, and the bytes the host sent.
    std::pair<double, long> ClickToScreen(bool compress)
    {
        SetUp();
        const std::string address = SiteUrl("/big100.htm");
        Start(QByteArray(("<html><head><title>Start</title></head><body><a href=\"" + address +
                          "\">A page of today</a></body></html>")
                             .c_str()),
              kLineRate);
        LogIn();
        AppSettings& settings = TheApp().settings;
        settings.hostProgram = HostProgram::ulvagent;
        settings.compressPages = compress;
        settings.loadInlineImages = false;
        const QPoint link = LinkPoint(address);
        const long downBefore = Counts().down;
        const auto clicked = std::chrono::steady_clock::now();
        {
            // The plain page alone takes 107 s at line rate.
            Watchdog watchdog(std::chrono::seconds(300));
            QTest::mouseClick(View()->Canvas(), Qt::LeftButton, {}, link);
        }
        WaitFor([this] { return Title() == "A 100 KB Page"; }, std::chrono::seconds(300));
        Paint();
        const auto shown = std::chrono::steady_clock::now();
        const long down = Counts().down - downBefore;
        const bool ok = Title() == "A 100 KB Page" && m_messages.isEmpty();
        TearDown();
        if (!ok)
            return {-1, down};
        return {std::chrono::duration<double>(shown - clicked).count(), down};
    }
};

std::map<bool, double> g_seconds;

void PageClickToScreen(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    for (auto _ : state) {
        PageOverModem browser;
        const auto [seconds, down] = browser.ClickToScreen(compress);
        if (seconds < 0) {
            state.SkipWithError("the page did not arrive");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["line_bytes_down"] = static_cast<double>(down);
        state.counters["payload_s_at_line_rate"] = kPageBytes / kLineRate;
        g_seconds[compress] = seconds;
    }
}

BENCHMARK(PageClickToScreen)->ArgName("compress")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_seconds.count(false) && g_seconds.count(true))
        std::printf("100 KB page at 960 B/s: %.1f s plain, %.1f s with -z (payload at line rate %.1f s): "
                    "%.2fx faster\n",
                    g_seconds[false], g_seconds[true], kPageBytes / kLineRate, g_seconds[false] / g_seconds[true]);
    return 0;
}
