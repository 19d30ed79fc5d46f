// What the parser makes of today's pages: content that is not text, the
// head, tags of today and their roles, line alignment, font colours, the
// joining of runs, character references in every place, and the encodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "document/core/CharacterReferences.h"
#include "document/core/HtmlLexical.h"
#include "document/core/PageEncoding.h"
#include "document/core/TagsOfToday.h"
#include "tests/document/ModelDump.h"

namespace {

// The texts of every ELEM_TEXT element, joined by '|'.
std::string TextRuns(const PageModel& model)
{
    std::string out;
    for (const HtmlElement* e = model.m_firstElement; e; e = e->next) {
        if (e->type != ELEM_TEXT)
            continue;
        if (!out.empty())
            out += '|';
        out += e->text.str();
    }
    return out;
}

struct HiddenCase {
    const char* name;
    std::string html;
    std::string runs;  // TextRuns of the page
};

void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class HiddenContent : public testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenContent, IsNeverText)
{
    Parsed page(GetParam().html);
    EXPECT_EQ(page.result, 1);
    EXPECT_EQ(TextRuns(*page), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenContent,
    testing::Values(
        HiddenCase{"Script", "a<script>if (x < y && b) document.write('<p>no</p>');</script>b", "a|b"},
        HiddenCase{"ScriptEndAnyCase", "<SCRIPT type=x>1<2</ScRiPt >z", "z"},
        HiddenCase{"ScriptEndNeedsWholeName", "<script>x</scripts>y</script>z", "z"},
        HiddenCase{"StyleSheet", "<style>@media only screen { table.full { width: 100%; } }</style>Text", "Text"},
        HiddenCase{"UnclosedScriptHidesTheRest", "a<script>b <b>c</b>", "a"},
        HiddenCase{"TemplateNests", "<template>a<template>b</template>c</template>d", "d"},
        HiddenCase{"SvgWithTitleAndText",
                   "<svg><title>icon</title><text>label</text><svg><a href=x>in</a></svg></svg>After", "After"},
        HiddenCase{"SelfClosedSvgHidesNothing", "<svg viewBox='0 0 1 1'/>shown<math/>too", "shown|too"},
        HiddenCase{"MathHidden", "x<math><mi>y</mi></math>z", "x|z"},
        HiddenCase{"NoscriptShown", "<noscript>Turn on scripts</noscript>", "Turn on scripts"},
        HiddenCase{"HeadWhiteSpaceDropped", "<head>\n <meta charset=utf-8>\n <title>T</title>\n</head>\n<body>x",
                   "T|x"},
        HiddenCase{"TextInHeadEndsIt", "<head><title>T</title> Hello <b>b</b>", "T| Hello |b"},
        HiddenCase{"BodyTagEndsHead", "<head><title>T</title><body> x", "T| x"},
        HiddenCase{"HeaderIsNotHead", "<header> Site </header>", " Site "}));

TEST(PageOfTodayTest, ScriptAndStyleNeverReachTheTitle)
{
    Parsed page("<title>A<script>b</script> &mdash; C<style>d</style></title>");
    EXPECT_EQ(page->m_title, "A \xE2\x80\x94 C");
}

TEST(PageOfTodayTest, HiddenContentIsScannedOnce)
{
    // A script of many '<' and a template nested deeply: both stay linear.
    std::string html = "<script>" + std::string(1 << 20, '<') + "</script>";
    for (int i = 0; i < 20000; ++i)
        html += "<template>";
    html += "x";
    Parsed page(html);
    EXPECT_EQ(page.result, 1);
    EXPECT_EQ(TextRuns(*page), "");
}

struct RoleCase {
    const char* tag;
    ElementRole role;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.tag; }

class TagRoles : public testing::TestWithParam<RoleCase> {};

TEST_P(TagRoles, AreKnownByWholeName)
{
    Parsed page("<" + std::string(GetParam().tag) + " class=x></" + GetParam().tag + ">");
    ASSERT_NE(page->m_firstElement, nullptr);
    const HtmlElement& start = *page->m_firstElement;
    EXPECT_EQ(start.type, ELEM_UNKNOWN);
    EXPECT_EQ(start.role, GetParam().role);
    EXPECT_EQ(start.text.str(), std::string(GetParam().tag) + " class=x");
    ASSERT_NE(start.next, nullptr);
    EXPECT_EQ(start.next->role, GetParam().role);
    EXPECT_EQ(start.next->isStart, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagRoles,
                         testing::Values(RoleCase{"div", ROLE_BLOCK}, RoleCase{"SECTION", ROLE_BLOCK},
                                         RoleCase{"article", ROLE_BLOCK}, RoleCase{"header", ROLE_BLOCK},
                                         RoleCase{"footer", ROLE_BLOCK}, RoleCase{"nav", ROLE_BLOCK},
                                         RoleCase{"main", ROLE_BLOCK}, RoleCase{"aside", ROLE_BLOCK},
                                         RoleCase{"figure", ROLE_BLOCK}, RoleCase{"figcaption", ROLE_BLOCK},
                                         RoleCase{"details", ROLE_BLOCK}, RoleCase{"summary", ROLE_BLOCK},
                                         RoleCase{"table", ROLE_TABLE}, RoleCase{"tr", ROLE_TABLE_ROW},
                                         RoleCase{"td", ROLE_TABLE_CELL}, RoleCase{"th", ROLE_TABLE_HEADER},
                                         RoleCase{"caption", ROLE_TABLE_CAPTION}, RoleCase{"u", ROLE_UNDERLINE},
                                         RoleCase{"ins", ROLE_UNDERLINE}, RoleCase{"s", ROLE_STRIKE_OUT},
                                         RoleCase{"del", ROLE_STRIKE_OUT}, RoleCase{"span", ROLE_NONE},
                                         RoleCase{"tbody", ROLE_NONE}));

TEST(PageOfTodayTest, StrikeKeepsItsCodeAndStrikesOut)
{
    Parsed page("<strike>x</strike>");
    EXPECT_EQ(page->m_firstElement->type, ELEM_STRIKE);
    EXPECT_EQ(page->m_firstElement->role, ROLE_STRIKE_OUT);
}

struct AlignCase {
    const char* html;
    LineAlign align;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.html; }

class LineAlignOf : public testing::TestWithParam<AlignCase> {};

TEST_P(LineAlignOf, FirstElement)
{
    Parsed page(GetParam().html);
    ASSERT_NE(page->m_firstElement, nullptr);
    EXPECT_EQ(page->m_firstElement->align, GetParam().align);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineAlignOf,
                         testing::Values(AlignCase{"<p align=center>", LINE_ALIGN_CENTER},
                                         AlignCase{"<P ALIGN=\"Right\">", LINE_ALIGN_RIGHT},
                                         AlignCase{"<h2 align=left>", LINE_ALIGN_LEFT},
                                         AlignCase{"<div align=middle>", LINE_ALIGN_CENTER},
                                         AlignCase{"<center>", LINE_ALIGN_CENTER},
                                         AlignCase{"<p>", LINE_ALIGN_NONE},
                                         AlignCase{"<b align=center>", LINE_ALIGN_NONE},
                                         AlignCase{"<p align=top>", LINE_ALIGN_NONE}));

TEST(PageOfTodayTest, FontColourBesideItsSize)
{
    Parsed page("<font size=+1 color=\"#FF8000\"><font color=Navy><font color=#0f0><font color=nonsense>");
    const HtmlElement* e = page->m_firstElement;
    EXPECT_EQ(e->text.str(), "+1");
    EXPECT_EQ(page->FontColour(e->fontColour), kHasColour | 0xFF8000);
    EXPECT_EQ(page->FontColour(e->next->fontColour), kHasColour | 0x000080);
    EXPECT_EQ(page->FontColour(e->next->next->fontColour), kHasColour | 0x00FF00);
    EXPECT_EQ(e->next->next->next->fontColour, 0);
}

struct JoinCase {
    const char* name;
    const char* html;
    std::vector<int> joins;  // joinsPrevious of each text run
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class RunJoins : public testing::TestWithParam<JoinCase> {};

TEST_P(RunJoins, AsTheSourceHasThem)
{
    Parsed page(GetParam().html);
    std::vector<int> joins;
    for (const HtmlElement* e = page->m_firstElement; e; e = e->next)
        if (e->type == ELEM_TEXT)
            joins.push_back(e->joinsPrevious);
    EXPECT_EQ(joins, GetParam().joins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunJoins,
    testing::Values(JoinCase{"CommaAfterBold", "<b>bold</b>, then", {0, 1}},
                    JoinCase{"SpaceBeforeTag", "see <a href=x>link</a>.", {0, 0, 1}},
                    JoinCase{"SpaceAfterTag", "a<b> b</b>", {0, 0}},
                    JoinCase{"LineBreakBetween", "one\n<i>two</i>", {0, 0}},
                    JoinCase{"ScriptBetween", "a<script>x</script>b", {0, 1}},
                    JoinCase{"AfterPicture", "<img src=a.gif>caption", {1}},
                    JoinCase{"LongRunCutAtSpace", "Lorem ipsum dolor sit amet, consectetur adipiscing elit, "
                                                  "sed do eiusmod tempor incididunt ut labore",
                             {0, 0}}));

struct TextReferenceCase {
    const char* html;
    const char* runs;
};

void PrintTo(const TextReferenceCase& c, std::ostream* os) { *os << c.html; }

class TextReferences : public testing::TestWithParam<TextReferenceCase> {};

TEST_P(TextReferences, AreDecoded)
{
    Parsed page(GetParam().html);
    EXPECT_EQ(TextRuns(*page), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextReferences,
    testing::Values(
        TextReferenceCase{"caf&eacute; &mdash; &nbsp;&copy;", "caf\xC3\xA9 \xE2\x80\x94 \xC2\xA0\xC2\xA9"},
        TextReferenceCase{"it&#8217;s &#x2014; &#X41;&#66", "it\xE2\x80\x99s \xE2\x80\x94 AB"},
        TextReferenceCase{"&amp", "&"},
        TextReferenceCase{"<pre>a &lt; b</pre>", "a < b"},
        TextReferenceCase{"<plaintext>&lt;", "&lt;"}));  // plain text stays as written

TEST(PageOfTodayTest, ReferencesInTitleOptionsAndAttributes)
{
    Parsed page("<title>4. More Control Flow Tools &#8212; Python</title>"
                "<a href=\"a?x=1&amp;y=2\" name=\"caf&eacute;\">l</a><img src=p.gif alt=\"&quot;A&quot;\">"
                "<form action=f><select name=s><option>Fish &amp; chips</select></form>");
    EXPECT_EQ(page->m_title, "4. More Control Flow Tools \xE2\x80\x94 Python");
    ASSERT_NE(page->m_firstAnchor, nullptr);
    EXPECT_EQ(page->m_firstAnchor->href.str(), "a?x=1&y=2");
    ASSERT_NE(page->m_firstImage, nullptr);
    EXPECT_EQ(page->m_firstImage->alt.str(), "\"A\"");
    ASSERT_NE(page->m_firstForm, nullptr);
    ASSERT_NE(page->m_firstForm->firstSelect, nullptr);
    ASSERT_NE(page->m_firstForm->firstSelect->firstOption, nullptr);
    EXPECT_EQ(page->m_firstForm->firstSelect->firstOption->text.str(), "Fish & chips");
}

TEST(CharacterReferencesTest, WholeTableOfTheStandard)
{
    EXPECT_EQ(NamedReferenceCount(), 2231u);
    const char* source = std::getenv("ULV_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/document/core/data/named-references.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    std::size_t checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string name = line.substr(0, line.find('\t'));
        const ReferenceMatch match = MatchCharacterReference("&" + name + " ", ReferencePlace::Text);
        EXPECT_EQ(match.length, name.size() + 1) << name;
        EXPECT_EQ(match.first, std::stoul(line.substr(line.find("U+") + 2), nullptr, 16)) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 2231u);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* encoding;
    std::string text;  // the page's text run in UTF-8
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class PageEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(PageEncodings, BecomeUtf8)
{
    Parsed page(GetParam().bytes);
    EXPECT_EQ(page->m_encoding, GetParam().encoding);
    std::string runs;
    for (const HtmlElement* e = page->m_firstElement; e; e = e->next)
        if (e->type == ELEM_TEXT)
            runs += e->text.str();
    EXPECT_EQ(runs, GetParam().text);
}

const std::string kMetaKoi8 = "<meta charset=\"koi8-r\">";

INSTANTIATE_TEST_SUITE_P(
    Cases, PageEncodings,
    testing::Values(
        EncodingCase{"ValidUtf8", "caf\xC3\xA9", "UTF-8", "caf\xC3\xA9"},
        EncodingCase{"InvalidUtf8IsWindows1252", "caf\xE9 \x93q\x94 \x80", "windows-1252",
                     "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
        EncodingCase{"Utf8ByteOrderMark", "\xEF\xBB\xBFx\xC3\xA9", "UTF-8", "x\xC3\xA9"},
        EncodingCase{"Utf16LeByteOrderMark", std::string("\xFF\xFEh\0i\0\xE9\0", 8), "UTF-16LE", "hi\xC3\xA9"},
        EncodingCase{"Utf16BeByteOrderMark", std::string("\xFE\xFF\0h\0<\0b\0>\0x", 12), "UTF-16BE", "hx"},
        EncodingCase{"MetaCharsetKoi8", kMetaKoi8 + "\xF0\xD2\xC9\xD7\xC5\xD4", "KOI8-R",
                     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        EncodingCase{"HttpEquivLatin2",
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\">\xB1", "ISO-8859-2",
                     "\xC4\x85"},
        EncodingCase{"DeclaredLatin1IsWindows1252", "<meta charset=iso-8859-1>\x96", "windows-1252",
                     "\xE2\x80\x93"},
        EncodingCase{"ShiftJis", "<meta charset=Shift_JIS>\x93\xFA\x96\x7B", "CP932", "\xE6\x97\xA5\xE6\x9C\xAC"},
        EncodingCase{"EucJp", "<meta charset=euc-jp>\xC6\xFC\xCB\xDC", "EUC-JP", "\xE6\x97\xA5\xE6\x9C\xAC"},
        EncodingCase{"EucKr", "<meta charset=euc-kr>\xC7\xD1", "CP949", "\xED\x95\x9C"},
        EncodingCase{"Gb18030", "<meta charset=gb2312>\xD6\xD0", "GB18030", "\xE4\xB8\xAD"},
        EncodingCase{"Big5", "<meta charset=big5>\xA4\xA4", "BIG5-HKSCS", "\xE4\xB8\xAD"},
        EncodingCase{"ReferencesInALegacyPage", kMetaKoi8 + "&eacute;\xC1", "KOI8-R", "\xC3\xA9\xD0\xB0"},
        EncodingCase{"DeclaredUtf8WithBadBytes", "<meta charset=utf-8>a\xFFz", "UTF-8", "a\xEF\xBF\xBDz"},
        EncodingCase{"UnknownLabelFallsBack", "<meta charset=x-nonsense>caf\xE9", "windows-1252", "caf\xC3\xA9"},
        EncodingCase{"MetaAfter1024BytesNotSeen", std::string(1100, ' ') + kMetaKoi8 + "\xC1", "windows-1252",
                     std::string(1100, ' ') + "\xC3\x81"},
        // (A comment ends at its first '>', so its rest is text.)
        EncodingCase{"MetaInACommentNotSeen", "<!-- <meta charset=koi8-r> -->\xC1", "windows-1252",
                     " -->\xC3\x81"}));

TEST(PageEncodingTest, ConversionLeavesThePageBytesAlone)
{
    const std::string bytes = kMetaKoi8 + "\xC1\xC2";
    const std::string copy = bytes;
    const PageText text = DecodePageText(bytes);
    EXPECT_TRUE(text.isConverted);
    EXPECT_EQ(bytes, copy);
    // Valid UTF-8 is read in place, not copied.
    const std::string utf8 = "plain \xC3\xA9";
    EXPECT_EQ(DecodePageText(utf8).Text().data(), utf8.data());
}

TEST(PageEncodingTest, LongCutsNeverSplitACharacter)
{
    // An attribute value and a title cut at their limits end on a whole character.
    std::string title = "<title>" + std::string(253, 'x') + "\xC3\xA9\xC3\xA9</title>";
    Parsed page(title);
    EXPECT_EQ(page->m_title, std::string(253, 'x'));
    // References may make a value longer than it was written.
    std::string value = std::string(507, 'y') + "&nGt;";
    DecodeAttributeValue(value);
    EXPECT_EQ(value, std::string(507, 'y') + "\xE2\x89\xAB");
    EXPECT_EQ(Utf8WholePrefix("ab\xE2\x89\xAB", 4), 2u);
    EXPECT_EQ(Utf8WholePrefix("ab\xE2\x89\xAB", 5), 5u);
}

} // namespace

namespace {

TEST(TagsOfTodayTest, EveryNameOfTheTableIsFoundInAnyCaseAndNothingElse)
{
    EXPECT_TRUE(std::is_sorted(std::begin(kTodayTags), std::end(kTodayTags),
                               [](const TodayTag& a, const TodayTag& b) { return a.name < b.name; }));
    for (const TodayTag& tag : kTodayTags) {
        std::string upper(tag.name);
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        for (const std::string& text : {std::string(tag.name), upper + " class=x", std::string(tag.name) + "/"}) {
            const TodayTag* found = FindTodayTag(text);
            ASSERT_NE(found, nullptr) << text;
            EXPECT_EQ(found->name, tag.name);
        }
        EXPECT_EQ(FindTodayTag(std::string(tag.name) + "x"), nullptr) << tag.name;
        if (tag.name.size() > 1) {
            EXPECT_EQ(FindTodayTag(tag.name.substr(0, tag.name.size() - 1)), nullptr) << tag.name;
        }
    }
    for (const char* other : {"a", "b", "p", "img", "input", "font", "select", "textarea", "title", "head", "!--", ""})
        EXPECT_EQ(FindTodayTag(other), nullptr) << other;
}

} // namespace
