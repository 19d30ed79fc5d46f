// The attribute reader, tag-name matching and entities.

#include <gtest/gtest.h>

#include "document/core/HtmlLexical.h"
#include "document/core/PageModel.h"

namespace {

struct AttributeCase {
    const char* tag;
    const char* name;
    bool found;
    const char* value;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.tag; }

class GetAttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(GetAttributeTest, ReadsValue)
{
    PageModel model;
    std::string tag = GetParam().tag;
    std::string value = "stale";
    EXPECT_EQ(GetAttribute(model, tag, GetParam().name, value), GetParam().found);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetAttributeTest,
    testing::Values(
        AttributeCase{" href=x.htm", "href", true, "x.htm"},
        AttributeCase{" href = \"x.htm\" ", "href", true, "x.htm"},
        AttributeCase{" HREF=\"A B.htm\" name=n", "href", true, "A B.htm"},
        AttributeCase{" href=\"unterminated", "href", true, "unterminated"},
        AttributeCase{" href='q.htm' x=1", "href", true, "'q.htm'"},
        AttributeCase{" href=\"rename.htm\"", "name", true, ""},        // found inside the value
        AttributeCase{" href=\"name.htm\" title=\"t\"", "name", true, "t"},
        AttributeCase{" type=checkbox name=a checked", "checked", true, ""},
        AttributeCase{" checked", "checked", false, ""},                 // no '=' at all
        AttributeCase{" type=text", "value", false, ""},
        AttributeCase{" value=a\nb c", "value", true, "a\nb"},
        AttributeCase{" value=\"&lt;\"", "value", true, "&lt;"}));      // never decoded

TEST(GetAttributeTest, EditsTagTextInPlace)
{
    PageModel model;
    std::string tag = " href  =   \"a = b\" x";
    std::string value;
    GetAttribute(model, tag, "zzz", value);
    EXPECT_EQ(tag, " href=\"a=b\" x");
}

TEST(GetAttributeTest, ValueCutTo511)
{
    PageModel model;
    std::string tag = " value=" + std::string(800, 'v');
    std::string value;
    ASSERT_TRUE(GetAttribute(model, tag, "value", value));
    EXPECT_EQ(value, std::string(511, 'v'));
    EXPECT_EQ(model.m_attrValue, value);
}

TEST(MatchTagNameTest, PrefixWithoutCase)
{
    EXPECT_EQ(MatchTagName("BLINK", "b"), 1);
    EXPECT_EQ(MatchTagName("Img src=x", "img"), 1);
    EXPECT_EQ(MatchTagName("im", "img"), 0);
    EXPECT_EQ(MatchTagName("", "a"), 0);
    EXPECT_EQ(MatchTagName("\xC9m", "em"), 0);  // bytes above 127 never fold
}

TEST(DecodeEntitiesTest, FourEntitiesOnly)
{
    std::string run = "&amp;lt; &lt;&gt;&quot;&apos;&";
    DecodeEntities(run);
    EXPECT_EQ(run, "&lt; <>\"&apos;&");
}

} // namespace
