/*
 * Checks how a link found on a page becomes an absolute address. Each table row is run as a test
 * of its own through ResolveLink, and the result is compared as plain text, so a ".." stays in the
 * address. Two more checks cover links that are too long.
 */
#include <gtest/gtest.h>

#include "retrieval/core/LinkResolver.h"

namespace {

// The page comes first here, while ResolveLink takes the link first.
struct ResolveCase {
    const char* page;
    const char* link;
    const char* expected;
};

class ResolveTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTable, GivesTheAbsoluteAddress)
{
    EXPECT_EQ(ResolveLink(GetParam().link, GetParam().page), GetParam().expected);
}

// A link beside the page replaces what follows the last slash, but a final "~joe" counts as a
// directory. Backslashes separate directories in file addresses only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveTable,
    ::testing::Values(
        // Links from the root of the host.
        ResolveCase{"http://h.org/a/b.htm", "/x.htm", "http://h.org/x.htm"},
        ResolveCase{"http://h.org", "/x.htm", "http://h.org/x.htm"},
        ResolveCase{"http://h.org/a/b.htm", "//other.org/y", "http://other.org/y"},
        ResolveCase{"ftp://h.org/pub/", "//m.org/x", "ftp://m.org/x"},
        ResolveCase{"file:///home/u/a.htm", "//tmp/x.htm", "file:///tmp/x.htm"},
        ResolveCase{"h.org/a.htm", "/x", "h.org/x"},
        ResolveCase{"gopher://g.org/1/a", "/0/b", "gopher:/0/b"},
        ResolveCase{"GOPHER://g.org/1/a", "//g2.org/1", "gopher://g2.org/1"},
        ResolveCase{"file:///home/u/a.htm", "/tmp/x.htm", "file:///tmp/x.htm"},
        // Links beside the page.
        ResolveCase{"http://h.org/a/b.htm", "c.htm", "http://h.org/a/c.htm"},
        ResolveCase{"http://h.org/a/", "c.htm", "http://h.org/a/c.htm"},
        ResolveCase{"http://h.org", "c.htm", "http://h.org/c.htm"},
        ResolveCase{"http://h.org/~joe", "c.htm", "http://h.org/~joe/c.htm"},
        ResolveCase{"http://h.org/a/b/c.htm", "../x.htm", "http://h.org/a/b/../x.htm"},
        ResolveCase{"http://h.org/a/b.htm", "#top", "http://h.org/a/#top"},
        ResolveCase{"file:///a.htm", "b.htm", "file:///b.htm"},
        ResolveCase{"file:///home/u/a.htm", "b.htm", "file:///home/u/b.htm"},
        ResolveCase{"file:///c:\\dir\\a.htm", "b.htm", "file:///c:\\dir\\b.htm"},
        ResolveCase{"http://h.org/dir\\a.htm", "b.htm", "http://h.org/b.htm"},
        ResolveCase{"", "b.htm", "b.htm"}));

TEST(ResolveLink, CutsLinkAndResultTo255Characters)
{
    const std::string longLink(400, 'x');
    EXPECT_EQ(ResolveLink(longLink, "http://h.org/a/b.htm").size(), 255u);
    EXPECT_EQ(ResolveLink("/" + longLink, "http://h.org/").size(), 255u);
}

}  // namespace
