// Layout of a generated 1 MB page on the recording device (logging off).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "state/core/AppSettings.h"
#include "display/core/PageLayout.h"
#include "display/core/RecordingDevice.h"
#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"

namespace {

std::string GeneratePage(std::size_t bytes)
{
    std::string page = "<html><head><title>Generated</title></head><body>";
    for (int n = 0; page.size() < bytes; ++n) {
        const std::string k = std::to_string(n);
        page += "<h2>Section " + k + "</h2>\n<p>This paragraph of section " + k +
                " has <b>bold words</b>, <i>italic ones</i> and <a href=\"page" + k +
                ".htm\">a link to page " + k + "</a> among ordinary words that wrap over lines of the window.\n";
        page += "More text follows on a second source line, long enough to be broken more than once by the "
                "layout when the window is narrow.\n";
        page += "<ul><li>First item " + k + "<li>Second item<ol><li>Nested</ol></ul>\n";
        if (n % 10 == 0) page += "<pre>preformatted  line " + k + "\n  second line</pre><hr>\n";
    }
    return page + "</body></html>";
}

struct Page {
    FontTable fonts = AppSettings::DefaultFonts();
    PageLayout layout{fonts};
    RecordingDevice dc;
    PageModel model;

    Page()
    {
        const std::string html = GeneratePage(std::size_t{1} << 20);
        ParsePage(model, html.data(), html.size());
        dc.SetRecording(false);
        layout.CreateFonts(96);
        layout.m_layoutRect = {0, 0, 640, 480};
        Relayout();
    }
    void Relayout()
    {
        layout.m_vScrollPos = 0;
        layout.m_relayoutPending = 1;
        layout.m_paintRect.reset();
        layout.OnDraw(model, dc);
    }
    // Scrolls as the view does (the boxes move with the content), then
    // repaints a 100-pixel strip.
    void PaintStrip(std::int32_t scroll)
    {
        layout.ShiftBoxes(model, 0, layout.m_vScrollPos - scroll);
        layout.m_vScrollPos = scroll;
        layout.m_paintRect = PaintRect{0, 200, 640, 300};
        layout.OnDraw(model, dc);
        layout.m_paintRect.reset();
    }
};

Page& SharedPage()
{
    static Page page;
    return page;
}

void BM_FullRelayout(benchmark::State& state)
{
    Page& page = SharedPage();
    for (auto _ : state) page.Relayout();
    state.counters["elements"] = static_cast<double>(page.model.ElementCount());
    state.counters["page_px"] = page.layout.m_vScrollRange;
}
BENCHMARK(BM_FullRelayout)->Unit(benchmark::kMillisecond);

void BM_RepaintStripNearTop(benchmark::State& state)
{
    Page& page = SharedPage();
    for (auto _ : state) page.PaintStrip(1000);
}
BENCHMARK(BM_RepaintStripNearTop)->Unit(benchmark::kMicrosecond);

void BM_RepaintStripNearEnd(benchmark::State& state)
{
    Page& page = SharedPage();
    const std::int32_t end = page.layout.m_vScrollRange - 1000;
    for (auto _ : state) page.PaintStrip(end);
}
BENCHMARK(BM_RepaintStripNearEnd)->Unit(benchmark::kMicrosecond);

double SecondsPerRepaint(Page& page, std::int32_t scroll, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) page.PaintStrip(scroll);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Page& page = SharedPage();
    for (bool resume : {true, false}) {
        page.layout.usePaintResume = resume;
        const double top = SecondsPerRepaint(page, 1000, 200);
        const double end = SecondsPerRepaint(page, page.layout.m_vScrollRange - 1000, 200);
        std::printf("repaint of a 100-pixel strip%s: near the top %.1f us, near the end %.1f us, end/top ratio %.2f\n",
                    resume ? "" : " walking from the head every time", top * 1e6, end * 1e6, end / top);
    }
    benchmark::Shutdown();
    return 0;
}
