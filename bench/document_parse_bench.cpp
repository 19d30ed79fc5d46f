// Parse speed of generated pages (text, links, images, forms, pre) against the
// floor of touching every byte once: a memchr scan for '<'. Three figures per
// page, timed apart:
//   warm      a parse into a model whose heap was used by the same page before
//             (the model's teardown is not timed);
//   teardown  ClearPage of the parsed page alone;
//   cold      the heap handed back to the system first (malloc_trim), then a
//             new model, the parse and the model's destruction, as a page
//             opened after a large one was closed.
// Prints each parse's time as a multiple of the scan's, the rates in MB/s,
// and the model's heap use per input byte (also for a worst case page made
// of nothing but tags).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"

namespace {

std::string MixedPage(std::size_t bytes)
{
    static const char* const kBlocks[] = {
        "<h2>Section heading</h2>\n<p>Plain running text of the kind most pages are made of, "
        "with <b>bold</b> and <i>italic</i> words &amp; an entity or two &lt;here&gt;.\n"
        "It goes on over a few lines, as text written by hand does, until the paragraph ends.\n",
        "<ul><li><a href=\"page2.htm#part\">A link with a fragment</a>\n"
        "<li><a href=\"http://host.example/dir/file.htm\">An absolute link</a>\n"
        "<li><a name=\"target\">A target</a></ul>\n",
        "<p><img src=\"images/photo.gif\" alt=\"A photo\" align=middle> "
        "<img src=map.gif ismap> <font size=+1>larger</font> text\n",
        "<form action=\"/cgi-bin/search\" method=post>\n"
        "Query: <input name=q size=30 value=\"default\"> <input type=checkbox name=c checked>\n"
        "<select name=s><option value=1>One<option selected>Two<option>Three</select>\n"
        "<textarea name=t rows=3 cols=40>Some\ninitial text</textarea>\n"
        "<input type=submit value=Search></form>\n",
        "<pre>\n  preformatted\tcolumns\there\n  and a second line &amp; more\n</pre>\n",
        "<table border=1><tr><td>cell one</td><td>cell two</td></tr></table>\n"
        "<!-- a comment --> <hr> <br>\n",
    };
    std::string page = "<html><head><title>Generated page</title></head><body>\n";
    for (std::size_t i = 0; page.size() < bytes; ++i)
        page += kBlocks[i % (sizeof kBlocks / sizeof *kBlocks)];
    page.resize(bytes);
    return page;
}

// Worst cases for the model's size: the most elements per input byte.
std::string RepeatedPage(std::string_view unit, std::size_t bytes)
{
    std::string page;
    while (page.size() < bytes)
        page += unit;
    return page;
}

const std::string& Page(int which, std::size_t bytes)
{
    static std::map<std::pair<int, std::size_t>, std::string> pages;
    auto& page = pages[{which, bytes}];
    if (page.empty())
        page = which == 0 ? MixedPage(bytes) : RepeatedPage(which == 1 ? "<b>" : "x\n", bytes);
    return page;
}

void BM_Parse(benchmark::State& state, int which)
{
    const std::string& page = Page(which, static_cast<std::size_t>(state.range(0)) << 20);
    double heapPerByte = 0;
    std::size_t elements = 0;
    PageModel model;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        benchmark::DoNotOptimize(ParsePage(model, page.data(), page.size()));
        state.PauseTiming();
        heapPerByte = static_cast<double>(mallinfo2().uordblks - before) / page.size();
        elements = model.ElementCount();
        model.ClearPage();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.counters["heap_per_byte"] = heapPerByte;
    state.counters["elements"] = static_cast<double>(elements);
}

void BM_Teardown(benchmark::State& state)
{
    const std::string& page = Page(0, static_cast<std::size_t>(state.range(0)) << 20);
    PageModel model;
    for (auto _ : state) {
        state.PauseTiming();
        ParsePage(model, page.data(), page.size());
        state.ResumeTiming();
        model.ClearPage();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_ParseCold(benchmark::State& state)
{
    const std::string& page = Page(0, static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        auto model = std::make_unique<PageModel>();
        benchmark::DoNotOptimize(ParsePage(*model, page.data(), page.size()));
        model.reset();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_MemchrScan(benchmark::State& state)
{
    const std::string& page = Page(0, static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        std::size_t count = 0;
        const char* p = page.data();
        const char* end = p + page.size();
        while ((p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p))))) {
            ++count;
            ++p;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// With --benchmark_repetitions=N each of these also reports its min and max
// beside the median.
double Least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

void OneAndTenMegabytes(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

BENCHMARK(BM_MemchrScan)->Apply(OneAndTenMegabytes);
BENCHMARK_CAPTURE(BM_Parse, mixed, 0)->Apply(OneAndTenMegabytes);
BENCHMARK(BM_Teardown)->Apply(OneAndTenMegabytes);
BENCHMARK(BM_ParseCold)->Apply(OneAndTenMegabytes);
BENCHMARK_CAPTURE(BM_Parse, tags_only, 1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Parse, one_letter_lines, 2)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps every run's time so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A repeated benchmark's median (reported after its runs) stands for it.
        const std::string median = "_median";
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (run.run_type != Run::RT_Aggregate)
                times[name] = run.GetAdjustedRealTime();
            else if (name.size() > median.size() && name.ends_with(median))
                times[name.substr(0, name.size() - median.size())] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? 0.0 : found->second;
    };
    for (const char* size : {"1", "10"}) {
        const double megabytes = std::atof(size);
        const double scan = time(std::string("BM_MemchrScan/") + size);
        const double warm = time(std::string("BM_Parse/mixed/") + size);
        const double teardown = time(std::string("BM_Teardown/") + size);
        const double cold = time(std::string("BM_ParseCold/") + size);
        if (scan > 0 && warm > 0)
            std::printf("%s MB page: parse %.3f ms, memchr scan %.3f ms, ratio %.1f\n", size, warm, scan,
                        warm / scan);
        if (warm > 0 && teardown > 0 && cold > 0)
            std::printf("%s MB page: warm parse %.0f MB/s, teardown %.3f ms, cold parse and teardown "
                        "%.3f ms = %.0f MB/s\n",
                        size, megabytes * 1000 / warm, teardown, cold, megabytes * 1000 / cold);
    }
    benchmark::Shutdown();
    return 0;
}
