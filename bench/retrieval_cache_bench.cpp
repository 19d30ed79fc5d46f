// How long a click waits on the cache index before anything is typed to the
// host: a lookup that misses reads the whole index, so its cost grows with
// the entries. The floor is reading the same file in the same 256-byte pieces
// without matching; the ratio shows what the matching adds.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/CacheIndex.h"

namespace {

// Index directories by entry count, removed when the run ends.
struct IndexDirs {
    std::map<int, std::string> dirs;
    ~IndexDirs()
    {
        for (const auto& entry : dirs)
            std::filesystem::remove_all(entry.second);
    }
};

std::string IndexDir(int entries)
{
    static IndexDirs all;
    std::string& dir = all.dirs[entries];
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ulvane-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::FILE* index = std::fopen((dir + "/index").c_str(), "wb");
        for (int i = 0; i < entries; ++i)
            std::fprintf(index, "http://www.site%d.example/dir/page%d.htm html%d.htm\n", i % 97, i, i);
        std::fclose(index);
    }
    return dir;
}

std::map<int, double> g_readNs, g_missNs;

void BM_ReadIndexFloor(benchmark::State& state)
{
    const std::string path = IndexDir(static_cast<int>(state.range(0))) + "/index";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        char buffer[256];
        size_t lines = 0;
        while (std::fgets(buffer, sizeof buffer, f))
            ++lines;
        std::fclose(f);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_LookupMiss(benchmark::State& state)
{
    const std::string dir = IndexDir(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CacheLookup(dir, "http://www.absent.example/nothing.htm"));
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_LookupFirst(benchmark::State& state)
{
    const std::string dir = IndexDir(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CacheLookup(dir, "http://www.site0.example/dir/page0.htm"));
}

void BM_Normalize(benchmark::State& state)
{
    const std::string address = "http://www.example.org/a/b/c/../../d/./e/f/../g.htm?q=`x`&r=\"y\"!z";
    for (auto _ : state)
        benchmark::DoNotOptimize(NormalizeAddress(address));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * address.size()));
}

BENCHMARK(BM_ReadIndexFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupMiss)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupFirst)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Normalize);

// Collects the per-entry-count times of the floor and the miss for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            const int entries = std::atoi(name.c_str() + slash + 1);
            if (name.rfind("BM_ReadIndexFloor/", 0) == 0)
                g_readNs[entries] = run.GetAdjustedRealTime();
            else if (name.rfind("BM_LookupMiss/", 0) == 0)
                g_missNs[entries] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [entries, readTime] : g_readNs)
        if (g_missNs.count(entries) && readTime > 0)
            std::printf("lookup miss / plain read of the index, %d entries: %.2f\n", entries,
                        g_missNs[entries] / readTime);
    return 0;
}
