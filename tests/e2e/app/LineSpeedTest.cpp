// A 20 KB page over a line throttled to 960 bytes per second (9600 bit/s):
// the time from the click to the page on screen against the payload's time
// at line rate, and where the rest goes. Prints figures, asserts only the
// page; run with ULV_E2E_SPEED=1.

#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/CPagoraApp.h"
#include "tests/e2e/app/BrowserHarness.h"
#include "tests/e2e/app/LineLog.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

} // namespace

TEST_F(BrowserOnAccount, TwentyKilobytePageOverANineHundredSixtyBytesPerSecondLine)
{
    if (!std::getenv("ULV_E2E_SPEED"))
        GTEST_SKIP() << "a measurement; set ULV_E2E_SPEED=1 to run it";
    constexpr int kRate = 960;
    Start(QByteArray(), kRate);
    LogIn();
    TheApp().settings.loadInlineImages = false;  // the index page's pictures are not measured
    OpenRemote(SiteUrl("/index.htm"));
    WaitUntilIdle();
    ASSERT_EQ(Title(), "Ulvane Test Site");
    PumpEventsFor(std::chrono::milliseconds(500));

    const QPoint link = LinkPoint("big.htm");
    const double clicked = Seconds(std::chrono::steady_clock::now());
    ClickAt(link);
    Paint();
    const double shown = Seconds(std::chrono::steady_clock::now());
    ASSERT_EQ(Title(), "A 20 KB Page");
    ASSERT_EQ(QFileInfo(QString::fromStdString(CacheFile("big.htm"))).size(), 20480);
    PumpEventsFor(std::chrono::milliseconds(300));

    const linelog::FetchPhases phases =
        linelog::PhasesOf(linelog::Read(HomePath("line-log").toStdString(), clicked), clicked, shown);
    ASSERT_TRUE(phases.Complete());
    const double payload = 20480.0 / kRate;
    const double total = shown - clicked;
    std::printf("click to screen: %.2f s; payload at line rate 20480/960: %.2f s; ratio %.2f\n", total, payload,
                total / payload);
    linelog::PrintPhases(phases, 20480);
}
