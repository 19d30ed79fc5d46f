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
        AttributeCase{" value=\"&lt;&gt;&quot;&amp;\"", "value", true, "<>\"&"},
        AttributeCase{" href=\"a?x=1&amp;y=2\"", "href", true, "a?x=1&y=2"},
        AttributeCase{" src=a&#38;b.gif", "src", true, "a&b.gif"}));

TEST(GetAttributeTest, EditsTagTextInPlace)
{
    PageModel model;
    std::string tag = " href  =   \"a = b\" x";
    std::string value;
    GetAttribute(model, tag, "zzz", value);
    EXPECT_EQ(tag, " href=\"a=b\" x");
}

// Every tag text of up to seven characters made of spaces, '=' and a letter:
// the edit leaves the text as replacing " =" and "= " by "=" until none is
// left would.
TEST(GetAttributeTest, SpacesAroundEqualsGoAsByRepeatedReplacing)
{
    const auto replaced = [](std::string text) {
        for (std::size_t at; (at = text.find(" =")) != std::string::npos || (at = text.find("= ")) != std::string::npos;)
            text.replace(at, 2, "=");
        return text;
    };
    PageModel model;
    std::string value;
    for (int length = 0; length <= 7; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= 3;
        for (int n = 0; n < combinations; ++n) {
            std::string tag;
            for (int i = 0, k = n; i < length; ++i, k /= 3)
                tag += " =a"[k % 3];
            std::string edited = tag;
            GetAttribute(model, edited, "zzz", value);
            ASSERT_EQ(edited, replaced(tag)) << '"' << tag << '"';
        }
    }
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

struct ReferenceCase {
    const char* value;
    const char* decoded;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.value; }

class AttributeReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(AttributeReferences, AreDecodedLikeText)
{
    std::string value = GetParam().value;
    DecodeAttributeValue(value);
    EXPECT_EQ(value, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeReferences,
    testing::Values(
        ReferenceCase{"&lt;b&gt; &quot;x&quot; &amp;amp;", "<b> \"x\" &amp;"},
        ReferenceCase{"&#10;&#38;&#x26;&#X41;&#065;", "\n&&AA"},
        ReferenceCase{"caf&#233; &#x20AC; &#x1F600;", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        ReferenceCase{"&#1114111;", "\xF4\x8F\xBF\xBF"},
        // Every name of the table; legacy names and numbers also without ';'.
        ReferenceCase{"&LT; &nbsp; &amp &#65 &eacute &mdash;", "< \xC2\xA0 & A \xC3\xA9 \xE2\x80\x94"},
        ReferenceCase{"&CounterClockwiseContourIntegral;&nGt;", "\xE2\x88\xB3\xE2\x89\xAB\xE2\x83\x92"},
        // In a value, a legacy name running into a letter, digit or '=' is text.
        ReferenceCase{"?a=1&copy=2&not3&amp;x&notin;", "?a=1&copy=2&not3&x\xE2\x88\x89"},
        // Not references: left as written.
        ReferenceCase{"&#; &#x; &#xG1; &bogus; &", "&#; &#x; &#xG1; &bogus; &"},
        // Out of range, surrogates and zero are U+FFFD; 0x80..0x9F read as Windows-1252.
        ReferenceCase{"&#0;&#xD800;&#x110000;&#12345678901234567890;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        ReferenceCase{"&#150;&#x80;&#x81;", "\xE2\x80\x93\xE2\x82\xAC\xC2\x81"},
        ReferenceCase{"&&#38;#38;", "&&#38;"},  // decoded once
        ReferenceCase{"", ""}));

TEST(DecodeEntitiesTest, EveryReferenceOnce)
{
    std::string run = "&amp;lt; &lt;&gt;&quot;&apos;& &notit; &amp";
    DecodeEntities(run);
    // In text a legacy name is read even when a letter follows it.
    EXPECT_EQ(run, "&lt; <>\"'& \xC2\xACit; &");
}

} // namespace
