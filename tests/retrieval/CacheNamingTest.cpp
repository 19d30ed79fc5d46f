#include <gtest/gtest.h>

#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/CacheNaming.h"
#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/ShellSafeText.h"
#include "tests/retrieval/TempDir.h"

namespace {

struct NamingCase {
    const char* address;
    const char* expected;
};

class NamingTable : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamingTable, ChoosesTheNameFromTheAddress)
{
    TempDir cache;
    CacheNamer namer;
    EXPECT_EQ(namer.NewName(cache.path(), GetParam().address, true), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamingTable,
    ::testing::Values(
        NamingCase{"http://word1.word2.word3", "word2.htm"},
        NamingCase{"http://word1.word2.word3/", "word2.htm"},
        NamingCase{"http://www.longdomainname.com/", "longdom.htm"},
        NamingCase{"http://localhost/", "html0.htm"},
        NamingCase{"http://localhost", "html0.htm"},
        NamingCase{"http://h.org/dir/", "org.htm"},
        NamingCase{"http://h.org/img/logo.gif", "logo.gif"},
        NamingCase{"http://h.org/cgi-bin/search.cgi?q=1", "search.cgi"},
        NamingCase{"http://h.org/index.html", "index.htm"},
        NamingCase{"http://h.org/a.b.c", "a.c"},
        NamingCase{"http://h.org/README", "README.htm"},
        NamingCase{"http://h.org/verylongname.jpeg", "verylong.jpe"},
        NamingCase{"http://h.org/x.1", "x.htm"},
        NamingCase{"http://h.org/?q=1", "html0.htm"},
        NamingCase{"http://h.org/.gif", "html0.gif"},
        NamingCase{"http://h.org/my_file-2.GIF", "my_file-.GIF"},
        NamingCase{"http://h.org/index.tmp", "html0.tmp"},
        NamingCase{"http://h.org/error.msg", "html0.msg"},
        // Nothing the host's shell could read as an option or a metacharacter.
        NamingCase{"http://h.org/-rf.htm", "rf.htm"},
        NamingCase{"http://h.org/a;b.htm", "a.htm"},
        NamingCase{"http://x.a;b/", "a.htm"},
        NamingCase{"http://x.;b/", "html0.htm"},
        NamingCase{"http://x.-/", "html0.htm"}));

TEST(CacheNewName, StepsAroundExistingFilesWithBothCounters)
{
    TempDir cache;
    CacheNamer namer;
    cache.Write("logo.gif", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://b.org/logo.gif", true), "html0.gif");
    cache.Write("html0.gif", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://c.org/logo.gif", true), "html1.gif");
    EXPECT_EQ(namer.counter(), 0);  // the second counter is the call's own

    cache.Write("page.htm", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://c.org/page.html", true), "html0.htm");
    EXPECT_EQ(namer.counter(), 1);
    cache.Write("html1.htm", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://c.org/page.htm", true), "html2.htm");
    EXPECT_EQ(namer.counter(), 3);
}

TEST(CacheNewName, HostNamesAndDirectoriesAdvanceTheCounter)
{
    TempDir cache;
    CacheNamer namer;
    EXPECT_EQ(namer.NewName(cache.path(), "http://localhost/", true), "html0.htm");
    EXPECT_EQ(namer.NewName(cache.path(), "http://localhost/", true), "html1.htm");
    cache.Write("b.htm", "x");
    cache.Write("html2.htm", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://a.b.c/", true), "html3.htm");
}

TEST(CacheNewName, SegmentWithoutABaseUsesTheCounterWithoutAdvancingIt)
{
    TempDir cache;
    CacheNamer namer;
    EXPECT_EQ(namer.NewName(cache.path(), "http://localhost/", true), "html0.htm");
    EXPECT_EQ(namer.NewName(cache.path(), "http://h.org/~x", true), "html1.htm");
    EXPECT_EQ(namer.counter(), 1);
}

TEST(CacheNewName, WithTheCacheOffAKnownAddressKeepsItsName)
{
    TempDir cache;
    CacheNamer namer;
    cache.Write("index", "http://h.org/logo.gif logo.gif\n");
    cache.Write("logo.gif", "x");
    EXPECT_EQ(namer.NewName(cache.path(), "http://h.org/logo.gif", false), "logo.gif");
    EXPECT_EQ(namer.NewName(cache.path(), "http://h.org/logo.gif", true), "html0.gif");
    EXPECT_TRUE(CacheRecord(cache.path(), "http://h.org/logo.gif", "logo.gif"));
    EXPECT_EQ(cache.Read("index"), "http://h.org/logo.gif logo.gif\n");
}

TEST(CacheNewName, EveryNameCanBeTypedBareOnTheHost)
{
    TempDir cache;
    CacheNamer namer;
    for (const char* address : {"http://h/`x`.htm", "http://h/$(id).gif", "http://h/a b", "http://a.|b/",
                                "http://h/..", "http://h/-", "http://h/\xE9\xE9.htm", "http://h/a.%20"}) {
        const std::string name = namer.NewName(cache.path(), address, true);
        EXPECT_TRUE(IsSafeHostFileName(name)) << address << " -> " << name;
    }
}

// The counter runs for the whole session: a cache of some ten thousand
// counter-named files brings it to five digits, up to the 16-bit limit.
TEST(CacheNewName, CounterNamesOfEveryWidthAreFetchedAndRecorded)
{
    TempDir cache;
    CacheNamer namer;
    const HostCommandSettings lynx{HostProgram::lynx, "", "", "", ""};
    std::vector<std::string> names;
    for (int n = 0; n < 65535; ++n) {
        const std::string name = namer.NewName(cache.path(), "http://localhost/", true);
        if (n == 9999 || n == 10000 || n == 65534)
            names.push_back(name);
    }
    // A segment without a base takes the counter's value as it stands.
    names.push_back(namer.NewName(cache.path(), "http://h.org/?q=1", true));
    names.push_back(namer.NewName(cache.path(), "http://h.org/.gif", true));
    EXPECT_EQ(names, (std::vector<std::string>{"html9999.htm", "html10000.htm", "html65534.htm",
                                               "html65535.htm", "html65535.gif"}));
    for (const std::string& name : names) {
        EXPECT_TRUE(BuildFetchCommand(lynx, "http://localhost/", name).ok()) << name;
        EXPECT_TRUE(CacheRecord(cache.path(), "http://localhost/" + name, name)) << name;
    }
}

TEST(CacheTemporaryName, IsAFreeBareNameWithTheSameExtension)
{
    TempDir cache;
    EXPECT_EQ(CacheTemporaryName(cache.path(), "logo.gif"), "tmp0.gif");
    cache.Write("tmp0.gif", "x");
    cache.Write("tmp1.gif", "x");
    EXPECT_EQ(CacheTemporaryName(cache.path(), "logo.gif"), "tmp2.gif");
    EXPECT_EQ(CacheTemporaryName(cache.path(), "html65535.htm"), "tmp0.htm");
    for (const char* file : {"logo.gif", "html65535.htm", "a.c", "README"})
        EXPECT_TRUE(IsSafeHostFileName(CacheTemporaryName(cache.path(), file))) << file;
}

}  // namespace
