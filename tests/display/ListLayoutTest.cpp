// Lists on the recording device: markers of nested and mixed lists, the
// numbered format with its digit cuts, and definition-list indents.
#include <gtest/gtest.h>

#include <map>

#include "LayoutHarness.h"

namespace {

bool IsMarker(const std::string& s)
{
    return s.size() >= 2 && s.back() == ' ' && (s == "* " || s[s.size() - 2] == '.' ||
                                                 std::isdigit(static_cast<unsigned char>(s[s.size() - 2])));
}

std::vector<std::string> Markers(const LayoutHarness& h)
{
    std::vector<std::string> out;
    for (const auto& t : h.Texts())
        if (IsMarker(t.text)) out.push_back(t.text);
    return out;
}

std::string Items(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += "<li>i";
    return s;
}

TEST(ListLayout, MarkersOfNestedAndMixedLists)
{
    struct Case {
        std::string html;
        std::vector<std::string> markers;
    };
    const std::vector<Case> cases = {
        {"<ol><li>a<li>b<ol><li>x<li>y<li>z</ol></ol>", {"1. ", "2. ", "2.1. ", "2.2. ", "2.3. "}},
        {"<ul><li>a<li>b</ul>", {"* ", "* "}},
        // A bulleted list inside a numbered one turns the rest of the outer
        // list bulleted too, until the outermost list ends.
        {"<ol><li>a<ul><li>b</ul><li>c</ol><ol><li>d</ol>", {"1. ", "* ", "* ", "1. "}},
        // Text straight after the list start has no item, so no marker.
        {"<ul>plain</ul>", {}},
    };
    for (const Case& c : cases) {
        LayoutHarness h;
        h.Load(c.html);
        h.Relayout();
        EXPECT_EQ(Markers(h), c.markers) << c.html;
    }
}

TEST(ListLayout, NumbersOfTwoAndThreeDigits)
{
    LayoutHarness h({0, 0, 600, 30000});
    h.Load("<ol>" + Items(100) + "</ol>");
    h.Relayout();
    const auto markers = Markers(h);
    ASSERT_EQ(markers.size(), 100u);
    EXPECT_EQ(markers[8], "9. ");
    EXPECT_EQ(markers[9], "10. ");
    EXPECT_EQ(markers[99], "100 ");  // cut to three characters: no point
}

TEST(ListLayout, MarkersSitAtTheIndentOfTheirLevel)
{
    LayoutHarness h;
    h.Load("<ul><li>a<ul><li>b</ul></ul>after");
    h.Relayout();
    const auto texts = h.Texts();
    // The marker, then the joining space of the flow, then the text.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, "* ");
    EXPECT_EQ(texts[0].x, 32);  // one step in
    EXPECT_EQ(texts[2].text, "a");
    EXPECT_EQ(texts[2].x, 32 + 12 + 6);
    EXPECT_EQ(texts[3].x, 52);
    EXPECT_EQ(texts[6].text, "after");
    EXPECT_EQ(texts[6].x, 12);
}

TEST(ListLayout, DefinitionTermsAndDescriptionsIgnoreListNesting)
{
    LayoutHarness h;
    h.Load("<ul><ul><li>x<dl><dt>term<dd>description</dl></ul></ul>");
    h.Relayout();
    int term = -1, description = -1;
    for (const auto& t : h.Words()) {
        if (t.text == "term") term = t.x;
        if (t.text == "description") description = t.x;
    }
    EXPECT_EQ(term, 12);
    EXPECT_EQ(description, 32);
}

TEST(ListLayout, PrintedListsIndentAsFarAsOnTheScreen)
{
    LayoutHarness h({0, 0, 8800, 12000});
    h.Load("<ul><li>a<ul><li>b</ul></ul>after<dl><dt>term<dd>description</dl>");
    h.layout.m_printerDc = &h.dc;
    h.layout.UsePrinterResolution(1200, 1200);
    h.Relayout();
    std::map<std::string, int> x;
    for (const auto& t : h.Texts()) x.emplace(t.text, t.x);
    // 20 screen pixels are 250 dots at 1200 dpi.
    EXPECT_EQ(h.Texts().front().text, "* ");
    EXPECT_EQ(h.Texts().front().x, 12 + 250);
    EXPECT_EQ(x["b"] - x["a"], 250);
    EXPECT_EQ(x["after"], 12);
    EXPECT_EQ(x["term"], 12);
    EXPECT_EQ(x["description"], 12 + 250);
}

TEST(ListLayout, DeepNestingAndStrayEndsStayInBounds)
{
    std::string html;
    for (int i = 0; i < 30; ++i) html += "<ol><li>n";
    for (int i = 0; i < 35; ++i) html += "</ol>";
    html += "<li>stray<ol><li>fresh</ol>";
    LayoutHarness h({0, 0, 2000, 3000});
    h.Load(html);
    h.Relayout();
    const auto markers = Markers(h);
    ASSERT_FALSE(markers.empty());
    for (const auto& m : markers) EXPECT_LE(m.size(), 10u * 4 + 1);
    EXPECT_EQ(markers.back(), "1. ");
}

} // namespace
