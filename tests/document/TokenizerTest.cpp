// The tokenizer's rules, one case per row: the whole element list of a small
// page (type, isStart, text) is compared at once.

#include <gtest/gtest.h>

#include "tests/document/ModelDump.h"

namespace {

struct TokenCase {
    const char* name;
    std::string html;
    std::vector<Tok> expected;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

const std::string kLongSentence =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
    "incididunt ut labore";  // spaces at 78 and 89: the cut is at 89

std::vector<TokenCase> Cases()
{
    return {
        {"TwoSpacesKept", "two  words", {Text("two  words")}},
        {"LineBreakStartsRunWithOneSpace", "one\ntwo", {Text("one"), Text(" two")}},
        {"LineBreaksAndTabsBecomeOneSpace", "one\r\n\t\ttwo", {Text("one"), Text(" two")}},
        {"TabInsideLineKept", "a\tb", {Text("a\tb")}},
        {"LineEndBeforeTagEndsWithSpace", "word\n<b>x</b>",
         {Text("word "), Tok(ELEM_B, 1), Text("x"), Tok(ELEM_B, 0)}},
        {"CrLfBeforeTagKeepsOneSpace", "word\r\n<b>", {Text("word "), Tok(ELEM_B, 1)}},
        {"LfCrBeforeTagKeepsOneSpace", "word\n\r<i>", {Text("word "), Tok(ELEM_I, 1)}},
        {"TwoLineFeedsBeforeTagKeepNone", "a\n\n<b>", {Text("a"), Tok(ELEM_B, 1)}},
        {"OnlyLineBreaksBeforeTag", "\n\n\r<p>", {Tok(ELEM_P, 1)}},
        {"LongWordNotCut", std::string(100, 'x'), {Text(std::string(100, 'x'))}},
        {"LongSentenceCutAtFirstSpaceAfter80", kLongSentence,
         {Text(kLongSentence.substr(0, 89)), Text(kLongSentence.substr(89))}},
        {"EntitiesDecoded", "&lt;b&gt; &amp; &quot;q&quot;", {Text("<b> & \"q\"")}},
        {"EveryNamedReferenceDecoded", "&LT; &nbsp; &gt b", {Text("< \xC2\xA0 > b")}},
        {"UnknownReferencesKept", "&bogus; &#; & x &#xZ", {Text("&bogus; &#; & x &#xZ")}},
        {"FourByteRunDecoded", "&lt;", {Text("<")}},
        {"ThreeByteRunDecoded", "<b>&lt</b>", {Tok(ELEM_B, 1), Text("<"), Tok(ELEM_B, 0)}},
        // Not UTF-8, so Windows-1252: the model holds UTF-8.
        {"HighByteAfterLessThanIsText", "a<\xC9t\xE9>", {Text("a<\xC3\x89t\xC3\xA9>")}},
        {"HighBytesInTagNameCompareExactly", "<b\xC9>", {Tok(ELEM_B, 1)}},
        {"LessThanNotATag", "a < b <1 </ x", {Text("a < b <1 </ x")}},
        {"BaseBigBlinkEmbTable", "<base href=x><big><blink><emb src=y><table border=1>",
         {Tok(ELEM_BASE, 1), Tok(ELEM_B, 1), Tok(ELEM_B, 1), Tok(ELEM_EM, 1),
          Tok(ELEM_UNKNOWN, 1, "table border=1")}},
        {"PrefixConsequences", "<address><align><ax><isindex><ix><px><body><blockquote><br>",
         {Tok(ELEM_ADDRESS, 1), Tok(ELEM_ALIGN, 1), Tok(ELEM_A, 1), Tok(ELEM_ISINDEX, 1),
          Tok(ELEM_I, 1), Tok(ELEM_P, 1), Tok(ELEM_BODY, 1), Tok(ELEM_BLOCKQUOTE, 1),
          Tok(ELEM_BR, 1)}},
        // Tags of today are known by their whole name, not their first letters.
        {"TodayTagsByWholeName", "<header><article><abbr><button><ins><param><embed src=y><optgroup>",
         {Tok(ELEM_UNKNOWN, 1, "header"), Tok(ELEM_UNKNOWN, 1, "article"), Tok(ELEM_UNKNOWN, 1, "abbr"),
          Tok(ELEM_UNKNOWN, 1, "button"), Tok(ELEM_UNKNOWN, 1, "ins"), Tok(ELEM_UNKNOWN, 1, "param"),
          Tok(ELEM_UNKNOWN, 1, "embed src=y"), Tok(ELEM_UNKNOWN, 1, "optgroup")}},
        {"HeadingsAndCaseFolding", "<H1></h6><TT><Xmp><LISTING>",
         {Tok(ELEM_H1, 1), Tok(ELEM_H6, 0), Tok(ELEM_TT, 1), Tok(ELEM_XMP, 1), Tok(ELEM_LISTING, 1)}},
        {"UnknownTagTextBetweenIsText", "<td>cell</td>",
         {Tok(ELEM_UNKNOWN, 1, "td"), Text("cell"), Tok(ELEM_UNKNOWN, 0, "td")}},
        {"CommentEndsAtFirstGreaterThan", "<!-- a > b -->",
         {Tok(ELEM_UNKNOWN, 1, "!-- a "), Text(" b -->")}},
        {"Declaration", "<!DOCTYPE html>", {Tok(ELEM_UNKNOWN, 1, "!DOCTYPE html")}},
        {"UnclosedLastTagEndsScan", "x<table border", {Text("x"), Tok(ELEM_UNKNOWN, 1, "table border")}},
        {"ZeroByteEndsPage", std::string("ab\0<b>cd", 8), {Text("ab")}},
        {"FontSize", "<font size=+2>a</font><font color=red>",
         {Tok(ELEM_FONT, 1, "+2"), Text("a"), Tok(ELEM_FONT, 0), Tok(ELEM_FONT, 1)}},
        {"PreLinesAndTabs", "<pre>a &amp; b\n  c\td</pre>",
         {Tok(ELEM_PRE, 1), Text("a & b"), Text("\n  c"), Text("\td"), Tok(ELEM_PRE, 0)}},
        {"PreLessThanLetterAtEnd", "<pre>ab<x", {Tok(ELEM_PRE, 1), Text("ab<x")}},
        {"PlainTextTakesTags", "<plaintext>a<b>x</b>&lt;</PLAINtext>y",
         {Tok(ELEM_PLAINTEXT, 1), Text("a<b>x</b>&lt;"), Tok(ELEM_PLAINTEXT, 0), Text("y")}},
        // The scan tests for a tag before it hands text to a mode.
        {"PlainTextStartingWithTag", "<plaintext><b>x",
         {Tok(ELEM_PLAINTEXT, 1), Tok(ELEM_B, 1), Text("x")}},
        {"PlainTextToEnd", "<plaintext>a</pre>b", {Tok(ELEM_PLAINTEXT, 1), Text("a</pre>b")}},
        {"TextAreaTextMakesNoElement", "<form action=x><textarea name=t>a\n< b</textarea>",
         {Tok(ELEM_FORM, 1), Tok(ELEM_TEXTAREA, 1), Tok(ELEM_TEXTAREA, 0)}},
        {"OptionTextMakesNoElement", "<select><option>one<option>two</select>z",
         {Tok(ELEM_SELECT, 1), Tok(ELEM_OPTION, 1), Tok(ELEM_OPTION, 1), Tok(ELEM_SELECT, 0), Text("z")}},
        {"TitleTextIsAlsoText", "<title>T</title>",
         {Tok(ELEM_TITLE, 1), Text("T"), Tok(ELEM_TITLE, 0)}},
        {"TagTextCutAt511", "<x" + std::string(600, 'y') + ">",
         {Tok(ELEM_UNKNOWN, 1, "x" + std::string(510, 'y'))}},
    };
}

class TokenizerTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, ElementList)
{
    Parsed page(GetParam().html);
    EXPECT_EQ(page.result, 1);
    EXPECT_EQ(Tokens(*page), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, TokenizerTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TokenCase>& row) { return std::string(row.param.name); });

TEST(ParsePageTest, EmptyFileIsReportedAndBuildsNothing)
{
    Parsed page("");
    EXPECT_EQ(page.result, 0);
    EXPECT_EQ(page.errors, std::vector<std::string>{"*ERROR* File is empty !"});
    EXPECT_EQ(page->m_firstElement, nullptr);
}

TEST(ParsePageTest, FirstByteZeroReturnsZeroSilently)
{
    Parsed page(std::string_view("\0<b>x", 5));
    EXPECT_EQ(page.result, 0);
    EXPECT_TRUE(page.errors.empty());
    EXPECT_EQ(page->m_firstElement, nullptr);
}

TEST(ParsePageTest, ModesAndTitleClearedAtStart)
{
    PageModel model;
    model.m_title = "old";
    model.m_inPre = model.m_inTitle = model.m_inSelect = model.m_inTextArea = model.m_inPlainText = 1;
    const std::string html = "a\nb";
    EXPECT_EQ(ParsePage(model, html.data(), html.size()), 1);
    EXPECT_EQ(model.m_title, "");
    EXPECT_EQ(Tokens(model), (std::vector<Tok>{Text("a"), Text(" b")}));
}

TEST(ParsePageTest, TitleAccumulatesAndRestartsAt255)
{
    const std::string first(200, 'a');
    const std::string second(54, 'b');   // 254 in all: still appended
    const std::string third(10, 'c');    // would reach 264: the title restarts
    Parsed page("<title>" + first + "<b>" + second + "</b>" + third + "</title>after");
    EXPECT_EQ(page->m_title, third);

    Parsed exact("<title>" + first + "<b>" + second + "</title>");
    EXPECT_EQ(exact->m_title, first + second);

    Parsed oneOver("<title>" + first + "<b>" + std::string(55, 'b') + "</title>");
    EXPECT_EQ(oneOver->m_title, std::string(55, 'b'));
}

TEST(ParsePageTest, LongTitleRunCutTo254)
{
    // Words keep the run under the cut; a 300-character word is one run.
    Parsed page("<title>" + std::string(300, 't') + "</title>");
    EXPECT_EQ(page->m_title, std::string(254, 't'));
}

TEST(ParsePageTest, PreTextNeverJoinsTitle)
{
    Parsed page("<title><pre>x</pre>y</title>");
    EXPECT_EQ(page->m_title, "y");
}

} // namespace
