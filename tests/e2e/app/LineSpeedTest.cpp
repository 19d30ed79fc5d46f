// A 20 KB page over a line throttled to 960 bytes per second (9600 bit/s):
// the time from the click to the page on screen against the payload's time
// at line rate, and where the rest goes. Prints figures, asserts only the
// page; run with ULV_E2E_SPEED=1.

#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CPagoraApp.h"
#include "tests/e2e/app/BrowserHarness.h"

namespace {

struct Chunk {
    double time = 0;
    bool up = false;
    long bytes = 0;
    std::string marks;
};

std::vector<Chunk> ReadLog(const std::string& path, double from)
{
    std::vector<Chunk> chunks;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Chunk c;
        std::string direction;
        fields >> c.time >> direction >> c.bytes >> c.marks;
        c.up = direction == "up";
        if (c.time >= from)
            chunks.push_back(c);
    }
    return chunks;
}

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

    const std::vector<Chunk> chunks = ReadLog(HomePath("line-log").toStdString(), clicked);
    double typed = clicked, zrqinit = 0, zfin = 0, removalEnd = 0;
    long upBefore = 0, downBefore = 0, transferBytes = 0, removalBytes = 0;
    for (const Chunk& c : chunks) {
        if (zrqinit == 0 && c.marks.find("ZRQINIT") != std::string::npos)
            zrqinit = c.time;
        if (zrqinit == 0) {
            (c.up ? upBefore : downBefore) += c.bytes;
            if (c.up)
                typed = c.time;
            continue;
        }
        if (zfin == 0) {
            if (!c.up)
                transferBytes += c.bytes;
            if (c.marks.find("ZFIN") != std::string::npos && !c.up)
                zfin = c.time;
            continue;
        }
        if (c.up && c.time <= shown) {
            removalBytes += c.bytes;
            removalEnd = c.time;
        }
    }
    ASSERT_GT(zrqinit, 0);
    ASSERT_GT(zfin, 0);
    const double payload = 20480.0 / kRate;
    const double total = shown - clicked;
    std::printf("click to screen: %.2f s; payload at line rate 20480/960: %.2f s; ratio %.2f\n", total, payload,
                total / payload);
    std::printf("  typing the command (%ld bytes up): %.2f s\n", upBefore, typed - clicked);
    std::printf("  echo and host work until ZRQINIT (%ld bytes down: echo, prompt, sz's \"rz\"): %.2f s\n",
                downBefore, zrqinit - typed);
    std::printf("  ZMODEM transfer to ZFIN (%ld bytes down, %.1f%% over the payload): %.2f s\n", transferBytes,
                100.0 * (transferBytes - 20480) / 20480, zfin - zrqinit);
    std::printf("  end of the session, quiet wait and removal lines (%ld bytes up): %.2f s\n", removalBytes,
                (removalEnd > 0 ? removalEnd : zfin) - zfin);
    std::printf("  open, parse, lay out and paint: %.2f s\n", shown - (removalEnd > 0 ? removalEnd : zfin));
}
