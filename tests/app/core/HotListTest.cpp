// The hot list file: its lines, their address and title, the entry of an
// address, appending, and rewriting without ever leaving it half written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/HotList.h"
#include "tests/support/ScratchDir.h"

namespace {

using testsupport::ScratchDir;
using Lines = std::vector<std::string>;

TEST(HotList, LinesAreReadWithoutTheirLineFeedAndCutAt255)
{
    ScratchDir dir("hotlist");
    dir.Write("hot.lst", "http://a/ Site A\nhttp://nospace\n" + std::string(300, 'x') + "\nfile:///b.htm B");
    const Lines lines = ReadHotList(dir.File("hot.lst"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "http://a/ Site A");
    EXPECT_EQ(lines[1], "http://nospace");
    EXPECT_EQ(lines[2], std::string(255, 'x'));
    // The last line keeps every character even without its line feed.
    EXPECT_EQ(lines[3], "file:///b.htm B");
    EXPECT_TRUE(ReadHotList(dir.File("missing.lst")).empty());
}

TEST(HotList, AddressUpToTheFirstSpaceAndTitleAfterIt)
{
    EXPECT_EQ(HotListAddress("http://a/ Site A"), "http://a/");
    EXPECT_EQ(HotListTitle("http://a/ Site A"), "Site A");
    EXPECT_EQ(HotListAddress("http://nospace"), "http://nospace");
    EXPECT_EQ(HotListTitle("http://nospace"), "");
    EXPECT_EQ(HotListTitle("http://a/ "), "");
}

TEST(HotList, AnEntryIsTheAddressFollowedByASpaceNotALongerAddress)
{
    const Lines lines = {"http://a/page.html Longer", "http://nospace", "http://a/page.htm Page"};
    EXPECT_EQ(FindHotListEntry(lines, "http://a/page.htm"), std::optional<std::size_t>(2));
    EXPECT_EQ(FindHotListEntry(lines, "http://a/page.html"), std::optional<std::size_t>(0));
    EXPECT_EQ(FindHotListEntry(lines, "http://nospace"), std::nullopt);
    EXPECT_EQ(FindHotListEntry(lines, "http://a/"), std::nullopt);
}

TEST(HotList, AppendCreatesTheFileAndRewriteOfNothingLeavesItEmpty)
{
    ScratchDir dir("hotlist");
    ASSERT_TRUE(AppendHotListEntry(dir.File("new.lst"), "http://a/ A"));
    ASSERT_TRUE(AppendHotListEntry(dir.File("new.lst"), "http://b/ B"));
    EXPECT_EQ(dir.Read("new.lst"), "http://a/ A\nhttp://b/ B\n");
    ASSERT_TRUE(RewriteHotList(dir.File("new.lst"), {"http://b/ B"}));
    EXPECT_EQ(dir.Read("new.lst"), "http://b/ B\n");
    ASSERT_TRUE(RewriteHotList(dir.File("new.lst"), {}));
    EXPECT_TRUE(dir.Has("new.lst"));
    EXPECT_EQ(dir.Read("new.lst"), "");
    EXPECT_FALSE(dir.Has("new.lst.tmp"));
    EXPECT_FALSE(AppendHotListEntry(dir.File("no/such/dir.lst"), "x"));
}

TEST(HotList, ARewriteThatCannotBeWrittenLeavesTheFileAsItWas)
{
    ScratchDir dir("hotlist");
    dir.Write("hot.lst", "http://a/ A\nhttp://b/ B\n");
    // Where the new list would be written, a directory stands in the way.
    std::filesystem::create_directory(dir.File("hot.lst.tmp"));
    EXPECT_FALSE(RewriteHotList(dir.File("hot.lst"), {"http://b/ B"}));
    EXPECT_EQ(dir.Read("hot.lst"), "http://a/ A\nhttp://b/ B\n");
}

} // namespace
