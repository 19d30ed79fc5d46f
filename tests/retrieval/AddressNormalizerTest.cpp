#include <gtest/gtest.h>

#include "retrieval/core/AddressNormalizer.h"

namespace {

struct NormalizeCase {
    const char* input;
    const char* expected;
};

class NormalizeTable : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTable, GivesTheAddressToFetch)
{
    const NormalizedAddress result = NormalizeAddress(GetParam().input);
    EXPECT_TRUE(result.accepted) << result.refusal;
    EXPECT_EQ(result.address, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTable,
    ::testing::Values(
        NormalizeCase{"http://h/a/b/../c/./d", "http://h/a/c/d"},
        NormalizeCase{"http://h/a/b/../x.htm", "http://h/a/x.htm"},
        NormalizeCase{"http://h/a/../b.htm", "http://h/b.htm"},
        NormalizeCase{"http://h/a/b/..", "http://h/a/"},
        NormalizeCase{"http://h/a/b/c/../../d", "http://h/a/d"},
        NormalizeCase{"http://h/a/b/../c/../d", "http://h/a/d"},
        NormalizeCase{"http://h/./a", "http://h/a"},
        NormalizeCase{"http://h/a\\..\\b", "http://h/b"},
        // Never above the host, never inside a name, never in the query.
        NormalizeCase{"http://h/a/../../../x", "http://h/x"},
        NormalizeCase{"http://h/v1./x..y/.z", "http://h/v1./x..y/.z"},
        NormalizeCase{"http://h/a/.b/../c", "http://h/a/c"},
        NormalizeCase{"http://h/cgi?p=/a/../b", "http://h/cgi?p=/a/../b"},
        NormalizeCase{"http://h/a/b#x/../y", "http://h/a/b#x/../y"},
        NormalizeCase{"http://h", "http://h"},
        NormalizeCase{"http://h/", "http://h/"},
        // Shell treatment of remote addresses.
        NormalizeCase{"http://h/a!b", "http://h/a%21b"},
        NormalizeCase{"http://h/a\\!b", "http://h/a%21b"},
        NormalizeCase{"http://h/a\"b$c", "http://h/abc"},
        NormalizeCase{"http://h/`id`", "http://h/%60id%60"},
        NormalizeCase{"http://h/a\\b", "http://h/a%5Cb"},
        NormalizeCase{"http://h/a\\", "http://h/a%5C"},
        NormalizeCase{"http://h/a\nb\rc\td\x7F", "http://h/a%0Ab%0Dc%09d%7F"},
        NormalizeCase{"http://h/a b", "http://h/a%20b"},
        NormalizeCase{"http://h/\xE9t\xE9", "http://h/%E9t%E9"},
        NormalizeCase{"http://h/a;b|c&d(e)<f>*?'g'", "http://h/a;b|c&d(e)<f>*?'g'"},
        NormalizeCase{"ftp://h/pub/./x", "ftp://h/pub/x"},
        NormalizeCase{"gopher://h/1/a", "gopher://h/1/a"},
        // Local addresses keep their characters; only dot segments go.
        NormalizeCase{"file:///home/u/a/../b!$.htm", "file:///home/u/b!$.htm"},
        NormalizeCase{"file:///../x", "file:///x"},
        NormalizeCase{"FILE:///c:\\dir\\..\\x.htm", "FILE:///c:\\x.htm"},
        // "localhost" names this machine: the same local file as with no host.
        NormalizeCase{"file://localhost/home/u/a.htm", "file:///home/u/a.htm"},
        NormalizeCase{"FILE://LocalHost/home/u/a/../b!.htm", "FILE:///home/u/b!.htm"},
        NormalizeCase{"file://localhost", "file:///"},
        NormalizeCase{"file://localhost.example.org/a", "file://localhost.example.org/a"},
        NormalizeCase{"http://localhost/a", "http://localhost/a"}));

TEST(NormalizeAddress, RefusesAnAddressThatWouldReadAsAnOption)
{
    for (const char* text : {"-cfg=/tmp/x", "", "$", "\"-x\"", " http://h/", "/etc/passwd", "9http://h"}) {
        const NormalizedAddress result = NormalizeAddress(text);
        EXPECT_FALSE(result.accepted) << text;
        EXPECT_EQ(result.refusal, kAddressNotLetterMessage) << text;
    }
}

TEST(NormalizeAddress, RefusesAnAddressThatGrowsPast255Characters)
{
    const std::string justFits = "http://h/" + std::string(246, 'a');
    EXPECT_TRUE(NormalizeAddress(justFits).accepted);
    const std::string grows = "http://h/" + std::string(200, '`');
    const NormalizedAddress result = NormalizeAddress(grows);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.refusal, kAddressTooLongMessage);
}

TEST(NormalizeAddress, CutsInputAt255Characters)
{
    const std::string text = "http://h/" + std::string(300, 'a');
    EXPECT_EQ(NormalizeAddress(text).address.size(), 255u);
}

TEST(NormalizeAddress, IsStableWhenAppliedTwice)
{
    for (const char* text : {"http://h/a!b\\c`d\ne f", "http://h/x/../y?q=$a\"b"}) {
        const std::string once = NormalizeAddress(text).address;
        EXPECT_EQ(NormalizeAddress(once).address, once) << text;
    }
}

TEST(NormalizeAddress, HandlesDeepPaths)
{
    std::string text = "http://h";
    for (int i = 0; i < 40; ++i)
        text += "/d";
    for (int i = 0; i < 39; ++i)
        text += "/..";
    EXPECT_EQ(NormalizeAddress(text).address, "http://h/d/");
}

}  // namespace
