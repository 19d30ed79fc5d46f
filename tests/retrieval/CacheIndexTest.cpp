#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "retrieval/core/CacheIndex.h"
#include "tests/retrieval/TempDir.h"
#include "tests/support/RenameTrace.h"

namespace {

void CleanOneEntry(const std::string& dir)
{
    std::ofstream(dir + "/index", std::ios::binary) << "http://h/a a.htm\nhttp://h/b b.htm\n";
    CleanCacheEntries(dir, {0});
}
const rename_trace::TracedAction kCleanOneEntry("clean-one-entry", CleanOneEntry);

struct LookupCase {
    const char* index;
    const char* address;
    const char* expected;  // nullptr: not found
};

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, FindsTheFirstMatchingEntry)
{
    TempDir cache;
    cache.Write("index", GetParam().index);
    const auto found = CacheLookup(cache.path(), GetParam().address);
    if (GetParam().expected)
        EXPECT_EQ(found.value_or("(none)"), GetParam().expected);
    else
        EXPECT_FALSE(found.has_value()) << *found;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTable,
    ::testing::Values(
        LookupCase{"http://h/a.htm html0.htm\n", "http://h/a.htm", "html0.htm"},
        LookupCase{"http://h/dir html1.htm\n", "http://h/dir/", "html1.htm"},
        LookupCase{"http://h/dir/ html1.htm\n", "http://h/dir", "html1.htm"},
        LookupCase{"http://h/dir/ html1.htm\n", "http://h/dir/", "html1.htm"},
        LookupCase{"http://h/abc html2.htm\n", "http://h/ab", nullptr},
        LookupCase{"http://h/ab html2.htm\n", "http://h/abc", nullptr},
        LookupCase{"http://h/x first.htm\nhttp://h/x second.htm\n", "http://h/x", "first.htm"},
        LookupCase{"http://h/y y.htm\nhttp://h/x x.htm", "http://h/x", "x.htm"},
        LookupCase{"http://h/x \t  spaced.htm\r\n", "http://h/x", "spaced.htm"},
        LookupCase{"http://h/x\n", "http://h/x", nullptr},
        LookupCase{"", "http://h/x", nullptr}));

TEST(CacheLookup, NeverTakesTheTailOfAnOverlongLineForAnEntry)
{
    TempDir cache;
    // The 256-byte reads cut this line after 255 characters; what follows
    // looks like an entry but is not one.
    const std::string filler = "http://h/" + std::string(246, 'a');
    cache.Write("index", filler + "http://h/x tail.htm\nhttp://h/x real.htm\n");
    EXPECT_EQ(CacheLookup(cache.path(), "http://h/x").value_or(""), "real.htm");
}

TEST(CacheLookup, FailsWhenTheCacheIsOffOrTheIndexMissing)
{
    TempDir cache;
    EXPECT_FALSE(CacheLookup(cache.path(), "http://h/x"));
    cache.Write("index", "http://h/x x.htm\n");
    EXPECT_FALSE(CacheLookup(cache.path(), "http://h/x", false));
    EXPECT_TRUE(CacheLookup(cache.path(), "http://h/x", true));
}

TEST(CacheRecord, AppendsOnceAndIgnoresTheCacheSetting)
{
    TempDir cache;
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/a", "a.htm"));
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/b/", "b.htm"));
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/a", "other.htm"));
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/b", "other.htm"));
    EXPECT_EQ(cache.Read("index"), "http://h/a a.htm\nhttp://h/b/ b.htm\n");
}

TEST(CacheRecord, RefusesWhatWouldBreakTheIndexFormat)
{
    TempDir cache;
    EXPECT_FALSE(CacheRecord(cache.path(), "http://h/a b", "a.htm"));
    EXPECT_FALSE(CacheRecord(cache.path(), "http://h/a\nb", "a.htm"));
    EXPECT_FALSE(CacheRecord(cache.path(), "http://h/a", "../a.htm"));
    EXPECT_FALSE(CacheRecord(cache.path(), "http://h/a", "a b.htm"));
    EXPECT_FALSE(cache.Has("index"));
}

// Records an entry in a child process whose files may not grow past `limit`
// bytes, as on a full disk; true when the child reported it recorded.
bool RecordWithFileSizeLimit(const std::string& cacheDir, const std::string& address, const std::string& file,
                             rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(2);
        ::_exit(CacheRecord(cacheDir, address, file) ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not set its limit";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(CacheRecord, AFullDiskLeavesTheIndexAsItWasAndTheNextEntryWhole)
{
    TempDir cache;
    const std::string first = "http://h/a.htm a.htm\n";
    cache.Write("index", first);
    for (const rlim_t room : {0, 10, 30}) {
        EXPECT_FALSE(RecordWithFileSizeLimit(cache.path(), "http://127.0.0.1:8080/img/logo.gif", "logo.gif",
                                             first.size() + room))
            << room;
        EXPECT_EQ(cache.Read("index"), first) << room;
    }
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/b.htm", "b.htm"));
    EXPECT_EQ(cache.Read("index"), first + "http://h/b.htm b.htm\n");
    EXPECT_EQ(CacheLookup(cache.path(), "http://h/b.htm").value_or("(none)"), "b.htm");
}

TEST(CacheRecord, AnIndexLeftWithHalfALineGetsTheNewEntryOnALineOfItsOwn)
{
    TempDir cache;
    cache.Write("index", "http://h/a.htm a.htm\nhttp://127");
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h/b.htm", "b.htm"));
    EXPECT_EQ(cache.Read("index"), "http://h/a.htm a.htm\nhttp://127\nhttp://h/b.htm b.htm\n");
    EXPECT_EQ(CacheLookup(cache.path(), "http://h/b.htm").value_or("(none)"), "b.htm");
}

TEST(CacheClean, RemovesTheChosenLinesKeepingTheOrderOfTheRest)
{
    TempDir cache;
    cache.Write("index", "http://h/1 one.htm\nhttp://h/2 two.htm\nhttp://h/3 three.htm\nhttp://h/4 four.gif\n");
    for (const char* f : {"one.htm", "two.htm", "three.htm", "four.gif"})
        cache.Write(f, "x");
    EXPECT_EQ(ReadIndexAddresses(cache.path()),
              (std::vector<std::string>{"http://h/1", "http://h/2", "http://h/3", "http://h/4"}));

    ASSERT_TRUE(CleanCacheEntries(cache.path(), {3, 0}));
    EXPECT_EQ(cache.Read("index"), "http://h/2 two.htm\nhttp://h/3 three.htm\n");
    EXPECT_FALSE(cache.Has("one.htm"));
    EXPECT_FALSE(cache.Has("four.gif"));
    EXPECT_TRUE(cache.Has("two.htm"));
    EXPECT_TRUE(cache.Has("three.htm"));
    EXPECT_FALSE(cache.Has("index.tmp"));
}

TEST(CacheClean, RemovesTheEntryEvenWhenItsFileIsGoneAndNeverLeavesTheCache)
{
    TempDir cache;
    cache.Write("outside", "keep");
    const std::string sub = cache.File("cache");
    std::filesystem::create_directory(sub);
    std::ofstream(sub + "/index") << "http://h/1 gone.htm\nhttp://h/2 ../outside\nhttp://h/3 k.htm\n";
    ASSERT_TRUE(CleanCacheEntries(sub, {0, 1}));
    std::ifstream in(sub + "/index");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "http://h/3 k.htm\n");
    EXPECT_TRUE(cache.Has("outside"));
}

TEST(CacheClean, WithNothingChosenOrNoIndexChangesNothing)
{
    TempDir cache;
    EXPECT_FALSE(CleanCacheEntries(cache.path(), {0}));
    EXPECT_FALSE(cache.Has("index"));
    cache.Write("index", "http://h/1 one.htm\n");
    EXPECT_TRUE(CleanCacheEntries(cache.path(), {}));
    EXPECT_EQ(cache.Read("index"), "http://h/1 one.htm\n");
}

TEST(CacheClean, TheNewIndexIsOnTheDiskBeforeItReplacesTheOld)
{
    TempDir cache;
    rename_trace::ExpectEverySourceSyncedBeforeItsRename("clean-one-entry", cache.path());
}

TEST(CacheCleanAll, DeletesEveryNamedFileWithTheGifOfABmpAndTheIndex)
{
    TempDir cache;
    cache.Write("index", "http://h/logo.bmp logo.bmp\nhttp://h/a a.htm\nno-space-line\n");
    for (const char* f : {"logo.bmp", "logo.gif", "a.htm", "stray.htm"})
        cache.Write(f, "x");
    CleanAll(cache.path());
    EXPECT_FALSE(cache.Has("index"));
    EXPECT_FALSE(cache.Has("logo.bmp"));
    EXPECT_FALSE(cache.Has("logo.gif"));
    EXPECT_FALSE(cache.Has("a.htm"));
    EXPECT_TRUE(cache.Has("stray.htm"));  // never indexed, never cleaned
}

}  // namespace
