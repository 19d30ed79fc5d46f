// Today's pages on the recording device: blocks, blockquote, centring and
// alignment, tables, underline, strike-out and colours, runs joined as the
// source has them, and anchors that are only names. Metrics: 6 pixels a
// character, lines of 15, text between x 12 and 588.
#include <gtest/gtest.h>

#include <algorithm>

#include "LayoutHarness.h"

namespace {

const DrawnText* Find(const std::vector<DrawnText>& texts, const std::string& text)
{
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

// The last "font" or "color" line recorded before the text line `text`.
std::string StateBefore(const LayoutHarness& h, const std::string& text, const std::string& kind)
{
    std::string state;
    for (const std::string& line : h.dc.Lines()) {
        if (line.rfind(kind, 0) == 0) state = line;
        if (line.rfind("text ", 0) == 0 && line.size() > text.size() + 2 &&
            line.compare(line.size() - text.size() - 2, text.size() + 2, "\"" + text + "\"") == 0)
            return state;
    }
    return "not drawn";
}

struct PlaceCase {
    const char* name;
    const char* html;
    const char* word;
    int x, y;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placed : public testing::TestWithParam<PlaceCase> {};

TEST_P(Placed, AsTheAuthorMeant)
{
    LayoutHarness h;
    h.Load(GetParam().html);
    h.Relayout();
    const auto words = h.Words();
    const DrawnText* t = Find(words, GetParam().word);
    ASSERT_NE(t, nullptr) << "not drawn: " << GetParam().word;
    EXPECT_EQ(t->x, GetParam().x);
    EXPECT_EQ(t->y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placed,
    testing::Values(
        PlaceCase{"DivStartsALine", "a<div>b</div>", "b", 12, 27},
        PlaceCase{"DivEndsALine", "a<div>b</div>c", "c", 12, 42},
        PlaceCase{"NestedBlocksMakeNoEmptyLines", "<nav><div><section>x</section></div></nav><footer>y", "y", 12, 27},
        PlaceCase{"HeaderIsABlockNotTheHead", "a<header>b</header>", "b", 12, 27},
        PlaceCase{"BlockquoteIndents", "<blockquote>q</blockquote>", "q", 52, 42},
        PlaceCase{"AfterBlockquoteBackAtTheMargin", "<blockquote>q</blockquote>after", "after", 12, 72},
        PlaceCase{"ParagraphAlignRight", "<p align=right>end", "end", 588 - 18, 42},
        PlaceCase{"HeadingAlignCenterSecondLine", "<div align=center>ab<br>cdef</div>", "cdef", 12 + (576 - 24) / 2,
                  27},
        PlaceCase{"CenterEndsAtItsEndTag", "<center>c</center>left", "left", 12, 27},
        PlaceCase{"AlignedParagraphEndsAtTheNextOne", "<p align=center>c<p>left", "left", 12, 12 + 4 * 15},
        PlaceCase{"CommaJoinsBold", "<b>bold</b>, then", ", then", 12 + 24, 12},
        PlaceCase{"SpaceKeptWhereTheSourceHasOne", "<b>bold</b> , then", ", then", 12 + 24 + 6, 12},
        PlaceCase{"SpaceBeforePictureAsInTheSource", "a <img src=x.gif alt=pic>", "pic", 12 + 6 + 6, 12},
        PlaceCase{"NoSpaceBeforePictureWithoutOne", "a<img src=x.gif alt=pic>", "pic", 12 + 6, 12},
        PlaceCase{"ScriptHidden", "<script>var a = '<b>';</script>text", "text", 12, 12},
        PlaceCase{"StyleSheetHidden", "<head><style>p { color: red }</style></head>text", "text", 12, 12}));

TEST(PageOfTodayLayout, CentredLineKeepsItsLinkBoxAndPaintPassesDrawItThere)
{
    LayoutHarness h;
    h.Load("<center>go <a href=x.htm>here</a></center>");
    h.Relayout();
    const auto words = h.Words();
    const DrawnText* here = Find(words, "here");
    ASSERT_NE(here, nullptr);
    // "go here" is 42 pixels, centred between 12 and 588.
    EXPECT_EQ(Find(words, "go")->x, 12 + (576 - 42) / 2);
    const HtmlAnchor* a = h.model.m_firstAnchor;
    EXPECT_EQ(a->left, here->x);
    EXPECT_EQ(a->right, here->x + 24);
    EXPECT_EQ(h.layout.HitTestLink(h.model, here->x + 3, 18), std::optional<std::string>("x.htm"));
    EXPECT_EQ(h.layout.HitTestLink(h.model, 20, 18), std::nullopt);

    const auto drawn = h.Words();
    h.dc.Clear();
    h.Paint(PaintRect{0, 0, 600, 400});
    const auto painted = h.Words();
    ASSERT_EQ(painted.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(painted[i].x, drawn[i].x) << drawn[i].text;
        EXPECT_EQ(painted[i].y, drawn[i].y) << drawn[i].text;
    }
    EXPECT_EQ(a->left, here->x);
}

TEST(PageOfTodayLayout, CentredPictureMovesWithItsLine)
{
    LayoutHarness h;
    h.Load("<center><img src=a.gif alt=logo></center>");
    h.Relayout();
    const auto words = h.Words();
    const DrawnText* logo = Find(words, "logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, 12 + (576 - 24) / 2);
}

TEST(PageOfTodayLayout, TableCellsStandInColumns)
{
    LayoutHarness h;
    h.Load("<table><caption>Prices</caption><tr><th>Name</th><th>Price</th></tr>\n"
           "<tr><td>a</td><td>1</td></tr>\n<tr><td>longer name</td><td>22</td></tr></table>after");
    h.Relayout();
    const auto words = h.Words();
    const DrawnText* name = Find(words, "Name");
    const DrawnText* price = Find(words, "Price");
    const DrawnText* one = Find(words, "1");
    const DrawnText* twentyTwo = Find(words, "22");
    const DrawnText* longer = Find(words, "longer name");
    ASSERT_TRUE(name && price && one && twentyTwo && longer);
    // The caption is a centred line above; each row is a line.
    const DrawnText* caption = Find(words, "Prices");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x, 12 + (576 - 36) / 2);
    EXPECT_LT(caption->y, name->y);
    EXPECT_EQ(name->x, 12);
    EXPECT_EQ(Find(words, "a")->x, 12);
    EXPECT_EQ(price->y, name->y);
    EXPECT_EQ(one->y, name->y + 15);
    EXPECT_EQ(twentyTwo->y, name->y + 30);
    // The second column starts after the widest first cell ("longer name",
    // 66 pixels, and a space) and a gap of two characters.
    EXPECT_EQ(price->x, 12 + 66 + 6 + 12);
    EXPECT_EQ(one->x, price->x);
    EXPECT_EQ(twentyTwo->x, price->x);
    EXPECT_EQ(Find(words, "after")->y, name->y + 45);
    EXPECT_EQ(Find(words, "after")->x, 12);
    // Header cells are bold, data cells are not.
    EXPECT_EQ(StateBefore(h, "Name", "font "), "font \"Times New Roman\" -12 w700 i0 u0");
    EXPECT_EQ(StateBefore(h, "22", "font "), "font \"Times New Roman\" -12 w400 i0 u0");
}

TEST(PageOfTodayLayout, WideTableCellsWrapInsideTheirColumn)
{
    LayoutHarness h;
    const std::string words(60, 'w');
    std::string longCell;
    for (int i = 0; i < 8; ++i) longCell += "word" + std::to_string(i) + " " + std::string(20, 'x') + " ";
    h.Load("<table><tr><td>" + longCell + "</td><td>" + longCell + "</td></tr></table>");
    h.Relayout();
    // Two columns share the 576 pixels; nothing is drawn past the right margin.
    for (const DrawnText& t : h.Words()) {
        EXPECT_LE(t.x + 6 * static_cast<int>(t.text.size()), 588) << t.text;
    }
    const DrawnText* second = nullptr;
    for (const DrawnText& t : h.Words())
        if (t.x > 200 && !second) second = &t;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 12 + 288);
}

struct StyleCase {
    const char* html;
    const char* word;
    const char* font;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.html; }

class Styled : public testing::TestWithParam<StyleCase> {};

TEST_P(Styled, Font)
{
    LayoutHarness h;
    h.Load(GetParam().html);
    h.Relayout();
    EXPECT_EQ(StateBefore(h, GetParam().word, "font "), GetParam().font);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Styled,
    testing::Values(StyleCase{"<u>under</u>", "under", "font \"Times New Roman\" -12 w400 i0 u1"},
                    StyleCase{"<ins>new</ins>", "new", "font \"Times New Roman\" -12 w400 i0 u1"},
                    StyleCase{"<s>gone</s>", "gone", "font \"Times New Roman\" -12 w400 i0 u0 s1"},
                    StyleCase{"<strike>gone</strike>", "gone", "font \"Times New Roman\" -12 w400 i0 u0 s1"},
                    StyleCase{"<del>gone</del>", "gone", "font \"Times New Roman\" -12 w400 i0 u0 s1"},
                    StyleCase{"<del>a</del> plain", "plain", "font \"Times New Roman\" -12 w400 i0 u0"},
                    // A name alone is no link: not underlined.
                    StyleCase{"<a name=top><h1>Title</h1></a>", "Title", "font \"Times New Roman\" -26 w400 i0 u0"}));

TEST(PageOfTodayLayout, FontColourUntilItsEndAndLinksStayBlue)
{
    LayoutHarness h;
    h.Load("<font color=red>red <a href=x>link</a> again</font> <b>black</b>");
    h.Relayout();
    EXPECT_EQ(StateBefore(h, "red ", "color "), "color 255 0 0");  // spaces kept after a font element
    EXPECT_EQ(StateBefore(h, "link", "color "), "color 0 0 255");
    EXPECT_EQ(StateBefore(h, "again", "color "), "color 255 0 0");
    EXPECT_EQ(StateBefore(h, "black", "color "), "color 0 0 0");
}

TEST(PageOfTodayLayout, TheSpaceBeforeALinkIsNotUnderlined)
{
    LayoutHarness h;
    h.Load("see <a href=x.htm>link</a>.");
    h.Relayout();
    const auto texts = h.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, " ");
    EXPECT_EQ(StateBefore(h, " ", "font "), "font \"Times New Roman\" -12 w400 i0 u0");
    EXPECT_EQ(StateBefore(h, "link", "font "), "font \"Times New Roman\" -12 w400 i0 u1");
    EXPECT_EQ(h.model.m_firstAnchor->left, texts[2].x);
    // The full stop joins the link: no space between them.
    EXPECT_EQ(texts[3].text, ".");
    EXPECT_EQ(texts[3].x, texts[2].x + 24);
}

TEST(PageOfTodayLayout, ANameOnlyAnchorIsATargetNotALink)
{
    LayoutHarness h;
    h.Load("<a name=top><h1>Title</h1></a>");
    h.Relayout();
    const HtmlAnchor* a = h.model.m_firstAnchor;
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->left, kUnplacedLeft);  // still a place to go to
    for (const std::string& line : h.Lines("color ")) EXPECT_NE(line, "color 0 0 255");
    const auto words = h.Words();
    const DrawnText* title = Find(words, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(h.layout.HitTestLink(h.model, title->x + 6, title->y + 6), std::nullopt);
}

TEST(PageOfTodayLayout, ANameOverALinkNoLongerHidesIt)
{
    LayoutHarness h;
    h.Load("<a name=n>x <a href=y.htm>link</a></a>");
    h.Relayout();
    const HtmlAnchor* link = h.model.m_firstAnchor->next;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(h.layout.HitTestLink(h.model, link->left + 3, 18), std::optional<std::string>("y.htm"));
}

} // namespace
