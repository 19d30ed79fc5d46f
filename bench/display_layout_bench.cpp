// Layout and repaint of generated pages, on the recording device (logging
// off: the layout core alone) and on a QPainter over an offscreen image with
// the program's real fonts (what the page view does).
//
// Pages: "plain" is a page of headings, paragraphs, lists and a few links;
// "today" has navigation bars, links every few words and long paragraphs.
// Figures: a full re-layout, and a repaint of seven 100-pixel strips down
// the window near the top and near the end, each repeated where the view has painted before (the
// paint-resume points make the two cost the same); and the first repaint
// near the end after a re-layout, which walks the page from its head once
// to store those points. Rounds are interleaved; min, median and max are
// printed.
//
//   display_layout_bench [rounds] [page MB] [figure]
//
// With a figure name part ("today, real fonts: full"), only the figures
// whose names hold it are run (for profiling one of them); the ratios then
// need all six figures of a page and are left out.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/PainterDevice.h"
#include "display/core/PageLayout.h"
#include "display/core/RecordingDevice.h"
#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "state/core/AppSettings.h"

namespace {

std::string PlainPage(std::size_t bytes)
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

std::string PageOfToday(std::size_t bytes)
{
    std::string page = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Docs</title></head><body>";
    for (int n = 0; page.size() < bytes; ++n) {
        const std::string k = std::to_string(n);
        page += "<ul class=\"nav\">";
        for (int i = 0; i < 8; ++i)
            page += "<li><a href=\"/docs/section" + k + "/topic" + std::to_string(i) + ".html\">Topic " +
                    std::to_string(i) + "</a></li>";
        page += "</ul>\n<h3 id=\"s" + k + "\">Part " + k + " of the guide</h3>\n<p>";
        for (int sentence = 0; sentence < 12; ++sentence)
            page += "A sentence of the guide with <a href=\"#ref" + std::to_string(sentence) +
                    "\">a reference</a> and <code>some_code()</code> in it, as documentation pages have. ";
        page += "</p>\n";
    }
    return page + "</body></html>";
}

// One page laid out on one device, as the view does it.
struct Layout {
    FontTable fonts = AppSettings::DefaultFonts();
    PageLayout layout{fonts};
    PageModel model;
    DrawDevice* dc = nullptr;
    double firstLayoutSeconds = 0;  // before the fonts had measured this page's texts

    Layout(const std::string& html, DrawDevice& device) : dc(&device)
    {
        ParsePage(model, html.data(), html.size());
        layout.CreateFonts(96);
        layout.m_layoutRect = {0, 0, 640, 480};
        const auto start = std::chrono::steady_clock::now();
        Relayout();
        firstLayoutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Relayout()
    {
        layout.m_vScrollPos = 0;
        layout.m_relayoutPending = 1;
        layout.m_paintRect.reset();
        layout.OnDraw(model, *dc);
    }
    // Scrolls as the view does (the boxes move with the content), then
    // repaints 100-pixel strips down the window, one after another (what
    // a strip costs depends on what it holds: a list of links or a long
    // paragraph).
    void PaintStrips(std::int32_t scroll)
    {
        layout.ShiftBoxes(model, 0, layout.m_vScrollPos - scroll);
        layout.m_vScrollPos = scroll;
        for (int top = 0; top + 100 <= 480; top += 60) {
            layout.m_paintRect = PaintRect{0, top, 640, top + 100};
            layout.OnDraw(model, *dc);
        }
        layout.m_paintRect.reset();
    }
    std::int32_t NearEnd() const { return std::max(0, layout.m_vScrollRange - 1000); }
};

struct Figure {
    std::string name;
    std::function<void()> run;
    int repeat = 1;
    std::function<void()> prepare = [] {};  // before each round, not timed
    std::vector<double> seconds;
};

double SecondsOf(const std::function<void()>& run, int repeat)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t bytes = (argc > 2 ? std::max(1, std::atoi(argv[2])) : 1) * (std::size_t{1} << 20);

    RecordingDevice recording;
    recording.SetRecording(false);
    QImage target(640, 480, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    PainterDevice qtFonts(painter, target);

    struct PageKind {
        const char* name;
        std::string html;
    };
    const PageKind pages[] = {{"plain", PlainPage(bytes)}, {"today", PageOfToday(bytes)}};
    std::vector<std::unique_ptr<Layout>> layouts;
    std::vector<Figure> figures;
    for (const PageKind& page : pages) {
        for (auto [device, deviceName] : {std::pair<DrawDevice*, const char*>{&recording, "recording"},
                                          std::pair<DrawDevice*, const char*>{&qtFonts, "real fonts"}}) {
            layouts.push_back(std::make_unique<Layout>(page.html, *device));
            Layout* l = layouts.back().get();
            const std::string prefix = std::string(page.name) + ", " + deviceName + ": ";
            auto top = [l] { l->PaintStrips(1000); };
            auto end = [l] { l->PaintStrips(l->NearEnd()); };
            figures.push_back({prefix + "full re-layout (ms)", [l] { l->Relayout(); }, 1});
            figures.push_back({prefix + "strips near the top (us)", top, 50, top});
            figures.push_back({prefix + "strips near the end (us)", end, 50, end});
            figures.push_back({prefix + "first end strips after re-layout (us)", end, 1, [l] { l->Relayout(); }});
        }
    }
    const std::string only = argc > 3 ? argv[3] : "";
    for (int round = 0; round < rounds; ++round)
        for (Figure& figure : figures)
            if (figure.name.find(only) != std::string::npos) {
                figure.prepare();
                figure.seconds.push_back(SecondsOf(figure.run, figure.repeat));
            }

    std::printf("%-56s %10s %10s %10s\n", "figure", "min", "median", "max");
    for (const Figure& figure : figures) {
        if (figure.seconds.empty()) continue;
        const double scale = figure.name.find("(ms)") != std::string::npos ? 1e3 : 1e6;
        const auto [low, high] = std::minmax_element(figure.seconds.begin(), figure.seconds.end());
        std::printf("%-56s %10.1f %10.1f %10.1f\n", figure.name.c_str(), *low * scale, Median(figure.seconds) * scale,
                    *high * scale);
    }
    // One run each, not interleaved: the page's first layout, while the
    // fonts still measure every text (the plain page comes first; the page
    // of today then finds the words the two share).
    for (std::size_t i = 0; i < layouts.size(); ++i)
        std::printf("%-56s %10.1f\n", (figures[i * 4].name.substr(0, figures[i * 4].name.find(':')) +
                                        ": first layout (ms), one run").c_str(),
                    layouts[i]->firstLayoutSeconds * 1e3);
    if (!only.empty()) return 0;
    // Figures come in eights per page: recording (layout, top, end, first
    // end), real fonts (the same four).
    for (std::size_t p = 0; p < std::size(pages); ++p) {
        const Figure* f = &figures[p * 8];
        std::printf("%s: real fonts / recording device on a full layout %.1fx; "
                    "end/top repaint %.2f (recording), %.2f (real fonts)\n",
                    pages[p].name, Median(f[4].seconds) / Median(f[0].seconds),
                    Median(f[2].seconds) / Median(f[1].seconds), Median(f[6].seconds) / Median(f[5].seconds));
    }
    return 0;
}
