// Text runs on the recording device: paragraph spacing, joined runs, word
// wrapping and the forced split of words wider than a line.
#include <gtest/gtest.h>

#include "LayoutHarness.h"
#include "display/core/DisplayText.h"

#include <sstream>

namespace {

// A pass run directly, with a line height the view would never set itself.
void RenderWithLineHeight(LayoutHarness& h, std::int16_t lineHeight, std::int16_t spacing)
{
    const PageFontObject& normal = h.layout.FontObject(FontSlot::Normal);
    h.dc.SelectFont(normal.Record());
    h.layout.m_curFont = &normal;
    h.layout.m_lineSpacing = spacing;
    h.layout.m_lineHeight = lineHeight;
    h.layout.m_relayoutPending = 1;
    h.layout.RenderPage(h.model, h.dc);
}

TEST(TextLayout, ParagraphWithTinyLineHeightTakesTheFontHeightFirst)
{
    struct Case {
        std::int16_t lineHeight, spacing;
        int expectedY;
    };
    // Font height 12: spacing 3 is added, spacing 10 is not.
    for (const Case c : {Case{0, 3, 12 + 2 * 15}, Case{1, 3, 12 + 2 * 15}, Case{2, 3, 12 + 2 * 15},
                         Case{2, 10, 12 + 2 * 12}, Case{3, 3, 12 + 2 * 3}}) {
        LayoutHarness h;
        h.Load("<p>word");
        RenderWithLineHeight(h, c.lineHeight, c.spacing);
        const auto words = h.Words();
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].y, c.expectedY) << "line height " << c.lineHeight << " spacing " << c.spacing;
    }
}

TEST(TextLayout, RunsAcrossAStyleTagAreJoinedByOneDrawnSpace)
{
    LayoutHarness h;
    h.Load("aa <b>bb</b> cc");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, "aa");
    EXPECT_EQ(texts[0].x, 12);
    EXPECT_EQ(texts[1].text, " ");
    EXPECT_EQ(texts[1].x, 24);
    EXPECT_EQ(texts[2].text, "bb");
    EXPECT_EQ(texts[2].x, 30);
    EXPECT_EQ(texts[3].text, " ");
    EXPECT_EQ(texts[4].text, "cc");
    EXPECT_EQ(texts[4].x, 48);
}

TEST(TextLayout, AfterAFontElementRunsKeepTheirOwnSpaces)
{
    LayoutHarness h;
    h.Load("aa<font size=0> bb</font> cc");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "aa");
    EXPECT_EQ(texts[1].text, " bb");  // its own space, no extra one
    EXPECT_EQ(texts[1].x, 24);
    EXPECT_EQ(texts[2].text, " cc");
    EXPECT_EQ(texts[2].x, 42);
}

TEST(TextLayout, BoldRunUsesAWeight700FormOfTheCurrentFont)
{
    LayoutHarness h;
    h.Load("a <b>b</b> c");
    h.Relayout();
    const auto fonts = h.Lines("font ");
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "font \"Times New Roman\" -12 w700 i0 u0"), fonts.end());
    // The page font is selected again after the styled run.
    EXPECT_EQ(h.dc.CurrentFont().weight, 400);
}

TEST(TextLayout, AWordWiderThanTheLineIsSplitKeepingOneCharacterMore)
{
    struct Case {
        std::string word;
        std::size_t bytesPerChar;  // in the model, which holds UTF-8
    };
    const std::string e9(1, '\xE9');  // Windows-1252 e-acute: the page is read as Windows-1252
    for (const Case& c : {Case{std::string(120, 'x'), 1}, Case{[] {
                                                              std::string s;
                                                              for (int i = 0; i < 120; ++i) s += "\xC3\xA9";
                                                              return s;
                                                          }(),
                                                          2},
                          Case{[&] {
                                   std::string s;
                                   for (int i = 0; i < 120; ++i) s += e9;
                                   return s;
                               }(),
                               2}}) {
        LayoutHarness h;
        h.Load(c.word);
        h.Relayout();
        const auto texts = h.Texts();
        ASSERT_EQ(texts.size(), 2u);
        // 96 characters fit in 576 pixels; the piece holds the 97th too.
        EXPECT_EQ(texts[0].text.size(), 97 * c.bytesPerChar);
        EXPECT_EQ(texts[0].y, 12);
        EXPECT_EQ(texts[1].text.size(), 23 * c.bytesPerChar);
        EXPECT_EQ(texts[1].y, 27);
        if (c.bytesPerChar == 2) {
            EXPECT_TRUE(IsValidUtf8(texts[0].text));
            EXPECT_TRUE(IsValidUtf8(texts[1].text));
        }
    }
}

TEST(TextLayout, LinesBreakAtTheLastSpaceThatFits)
{
    LayoutHarness h({0, 0, 84, 400});  // 60 pixels: ten characters
    h.Load("aaaa bbbb cccc");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "aaaa bbbb ");
    EXPECT_EQ(texts[1].text, "cccc");
    EXPECT_EQ(texts[1].x, 12);
    EXPECT_EQ(texts[1].y, 27);
}

TEST(TextLayout, AWordThatDoesNotFitAfterOtherTextMovesWholeToTheNextLine)
{
    LayoutHarness h({0, 0, 84, 400});
    h.Load("aaaaaa<b>bbbbbb</b>");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "bbbbbb");
    EXPECT_EQ(texts[1].x, 12);
    EXPECT_EQ(texts[1].y, 27);
}

TEST(TextLayout, CenterPutsTheLineInTheMiddle)
{
    LayoutHarness h;
    h.Load("<center>middle</center>");
    h.Relayout();
    ASSERT_EQ(h.Words().size(), 1u);
    // 36 pixels of text between 12 and 588.
    EXPECT_EQ(h.Words()[0].x, 12 + (576 - 36) / 2);
}

TEST(TextLayout, PreformattedTextKeepsLeadingSpacesAndLineFeeds)
{
    LayoutHarness h;
    h.Load("<pre>\n  a  b\n</pre>");
    h.Relayout();
    const auto texts = h.Texts();
    // The fixed font is 12 high: lines of 15. pre starts a new line.
    std::vector<std::string> drawn;
    for (const auto& t : texts) drawn.push_back(t.text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, " ");
    EXPECT_EQ(texts[0].y, 12 + 15 + 15);
    EXPECT_EQ(texts[2].x, 24);
    EXPECT_EQ(texts[2].text.substr(0, 4), "a  b");
}

TEST(TextLayout, TabsInPlainTextMoveToEightCharacterStops)
{
    LayoutHarness h;
    h.Load("<plaintext>a\tb");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "b");
    EXPECT_EQ(texts[1].x, 12 + 8 * 6);
}

TEST(TextLayout, LinksAreBlueUnderlinedAndHeadingsResetToBlack)
{
    LayoutHarness h;
    h.Load("<a href=x.htm>link</a> after");
    h.Relayout();
    const auto& lines = h.dc.Lines();
    auto find = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    const auto blue = find("color 0 0 255");
    const auto underlined = find("font \"Times New Roman\" -12 w400 i0 u1");
    const auto linkText = find("text 12 12 \"link\"");
    const auto black = find("color 0 0 0");
    EXPECT_LT(blue, linkText);
    EXPECT_LT(underlined, linkText);
    EXPECT_LT(static_cast<std::size_t>(linkText), lines.size());
    EXPECT_LT(black, blue);  // the pass starts black
    EXPECT_EQ(find("bk 192 192 192") < linkText, true);
}

TEST(TextLayout, HorizontalRuleIsEtched)
{
    LayoutHarness h;
    h.Load("<hr>");
    h.Relayout();
    const auto rules = h.Lines("line ");
    ASSERT_EQ(rules.size(), 2u);
    // 12 + 15 * 7 / 5 = 33
    EXPECT_EQ(rules[0], "line 12 33 588 33 black");
    EXPECT_EQ(rules[1], "line 12 35 588 35 white");
}

} // namespace

namespace {

struct SizedText {
    std::string html;
    std::string word;
    int y;
    std::string font;
};

TEST(TextLayout, FontSizesMoveThePenAndResizeTheRun)
{
    // px = size * 96 * 10 / 720, truncated: +4 gives 5, -2 gives -2.
    const std::vector<SizedText> cases = {
        {"<font size=+4>big</font>", "big", 12, "font \"Times New Roman\" -17 w400 i0 u0"},
        {"<font size=+4>big</font>after", "after", 17, "font \"Times New Roman\" -12 w400 i0 u0"},
        {"<font size=-2>small</font>", "small", 14, "font \"Times New Roman\" -10 w400 i0 u0"},
        {"<font size=-2>small</font>after", "after", 12, "font \"Times New Roman\" -12 w400 i0 u0"},
        // A heading inside an enlarged font: two lines of 2 + 12 + 3 above
        // it, then its own line of 2 + 24 + 3.
        {"<font size=+2><h2>head</h2>next</font>", "next", 12 + 2 * 17 + 29, ""},
    };
    for (const SizedText& c : cases) {
        LayoutHarness h;
        h.Load(c.html);
        h.Relayout();
        const auto& lines = h.dc.Lines();
        std::string font;
        bool found = false;
        for (const auto& line : lines) {
            if (line.rfind("font ", 0) == 0) font = line;
            if (line.find("\"" + c.word + "\"") != std::string::npos) {
                std::istringstream in(line.substr(5));
                int x = 0, y = 0;
                in >> x >> y;
                EXPECT_EQ(y, c.y) << c.html;
                if (!c.font.empty()) {
                    EXPECT_EQ(font, c.font) << c.html;
                }
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << c.html;
    }
}

} // namespace
