#include <gtest/gtest.h>

#include "document/core/save/OpenRules.h"

namespace {

struct NamesCase {
    const char* what;
    std::string path;
    std::optional<PageNames> historyEntry;  // the history's entry for the path
    PageNames before;      // title and address when the open starts
    PageNames expected;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.what; }

class OpenRulesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(OpenRulesTest, TitleAndAddressBeforeTheParse)
{
    const NamesCase& c = GetParam();
    const PageNames names = NamesBeforeParse(c.path, c.historyEntry, c.before);
    EXPECT_EQ(std::make_pair(names.title, names.currentAddress),
              std::make_pair(c.expected.title, c.expected.currentAddress));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenRulesTest, ::testing::Values(
    NamesCase{"history entry wins over the navigation's address", "html3.htm",
              PageNames{"Cached Page", "http://example.org/a.htm"},
              {"", "http://example.org/other.htm"}, {"Cached Page", "http://example.org/a.htm"}},
    NamesCase{"entry without title gives its address as title", "html4.htm",
              PageNames{"", "http://example.org/b.htm"},
              {"", ""}, {"http://example.org/b.htm", "http://example.org/b.htm"}},
    NamesCase{"unknown local file: its path is address and title", "/home/u/page.htm", std::nullopt,
              {"", ""}, {"/home/u/page.htm", "/home/u/page.htm"}},
    NamesCase{"unknown file keeps the address navigation set", "html9.htm", std::nullopt,
              {"", "http://example.org/new.htm"}, {"http://example.org/new.htm", "http://example.org/new.htm"}}));

TEST(OpenRules, PageWithoutTitleIsCalledByItsAddress)
{
    EXPECT_EQ(TitleAfterParse("", "http://example.org/a.htm"), "http://example.org/a.htm");
    EXPECT_EQ(TitleAfterParse("Welcome", "http://example.org/a.htm"), "Welcome");
}

TEST(OpenRules, LongAddressAsTitleIsCutTo255)
{
    const std::string path = "/" + std::string(300, 'p');
    const PageNames names = NamesBeforeParse(path, std::nullopt, {});
    EXPECT_EQ(std::make_pair(names.title.size(), names.currentAddress.size()), std::make_pair(255ul, 255ul));
}

TEST(OpenRules, ReloadIsNotRecordedAndStatusTextNamesThePath)
{
    EXPECT_TRUE(ShouldRecordPage(false));
    EXPECT_FALSE(ShouldRecordPage(true));
    EXPECT_EQ(ReadingFileStatus("html3.htm"), "Reading file: html3.htm ... ");
}

}  // namespace
