// The page model: lists in document order, links and images, clearing.

#include <gtest/gtest.h>

#include "tests/document/ModelDump.h"

namespace {

struct AnchorCase {
    const char* html;
    std::optional<std::string> href;
    std::optional<std::string> name;
};

// Keeps a null string apart from an empty one, so that a case can expect either.
std::optional<std::string> Value(const HtmlString& s)
{
    return s ? std::optional<std::string>(s.str()) : std::nullopt;
}

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.html; }

class AnchorTest : public testing::TestWithParam<AnchorCase> {};

// Each case holds a single anchor tag at the start of the page, so the record and the first
// element must point to each other.
TEST_P(AnchorTest, HrefAndName)
{
    Parsed page(GetParam().html);
    const HtmlAnchor* anchor = page->m_firstAnchor;
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(ListLength(anchor), 1);
    EXPECT_EQ(Value(anchor->href), GetParam().href);
    EXPECT_EQ(Value(anchor->name), GetParam().name);
    EXPECT_EQ(anchor->element, page->m_firstElement);
    EXPECT_EQ(page->m_firstElement->anchor(), anchor);
}

// The fragment is cut from href and stored in name with its '#', replacing a name given in the
// tag: name=n with p.htm#f gives "#f". An href that is only a fragment leaves href null. The name
// is searched for inside values too, so "name.htm" followed by title="t" yields "t", while
// "rename.htm" alone finds nothing to read and leaves name null. A line break written in the value
// is dropped, but one written as &#10; stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    testing::Values(AnchorCase{"<a href=\"#x\">", std::nullopt, "#x"},
                    AnchorCase{"<a href=\"p.htm#x\">", "p.htm", "#x"},
                    AnchorCase{"<a name=\"x\">", std::nullopt, "x"},
                    AnchorCase{"<a name=n href=p.htm#f>", "p.htm", "#f"},
                    AnchorCase{"<a href = \"x.htm\" >", "x.htm", std::nullopt},
                    AnchorCase{"<a\nhref=\"a\r\nb.htm\">", "ab.htm", std::nullopt},
                    AnchorCase{"<a href=\"name.htm\" title=\"t\">", "name.htm", "t"},
                    AnchorCase{"<a href=\"rename.htm\">", "rename.htm", std::nullopt},
                    // References are read before the fragment is split off.
                    AnchorCase{"<a href=\"a.cgi?x=1&amp;y=2\">", "a.cgi?x=1&y=2", std::nullopt},
                    AnchorCase{"<a href=\"a.cgi?x=1&#38;y=2\">", "a.cgi?x=1&y=2", std::nullopt},
                    AnchorCase{"<a href=\"a.htm&#10;b\">", "a.htm\nb", std::nullopt},
                    AnchorCase{"<a href=\"p.htm&#35;f\">", "p.htm", "#f"}));

TEST(PageModelTest, AnchorWithoutTargetOrEndTagCreatesNothing)
{
    // An anchor record needs an href or a name. The title alone gives an element without a record,
    // as do the end tag and the bare <a>.
    Parsed page("<a title=x>t</a><a>");
    EXPECT_EQ(page->m_firstAnchor, nullptr);
    for (const HtmlElement* e = page->m_firstElement; e; e = e->next)
        EXPECT_EQ(e->anchor(), nullptr);
}

TEST(PageModelTest, PageWithoutTagsHasOnlyText)
{
    Parsed page("plain words\nand more");
    // The line break splits the text into two runs and turns into the space at the start of the
    // second.
    EXPECT_EQ(Tokens(*page), (std::vector<Tok>{Text("plain words"), Text(" and more")}));
    EXPECT_EQ(page->m_firstAnchor, nullptr);
    EXPECT_EQ(page->m_firstImage, nullptr);
    EXPECT_EQ(page->m_firstForm, nullptr);
}

TEST(PageModelTest, ImagesInOrderWithAltAlignAndMap)
{
    // Five tags give four records, since the one with only an alt has no src. The word ismap is
    // looked for in the whole tag and without regard to case, so "x.gif?Ismap" counts as a map
    // although the word is part of the address.
    Parsed page("<img src=a.gif><IMG SRC=\"A.GIF\" ISMAP alt=\"pic\" ALIGN=Middle>"
                "<img src=map.gif ismap align=top><img src=\"x.gif?Ismap\"><img alt=only>");
    std::vector<std::string> srcs, alts;
    std::vector<int> maps, aligns;
    for (const HtmlImage* i = page->m_firstImage; i; i = i->next) {
        srcs.emplace_back(i->src.str());
        alts.emplace_back(i->alt.str());
        maps.push_back(i->isMap);
        aligns.push_back(i->align);
        EXPECT_TRUE(i->localFile.isNull());
        EXPECT_EQ(i->bitmap, nullptr);
    }
    EXPECT_EQ(srcs, (std::vector<std::string>{"a.gif", "A.GIF", "map.gif", "x.gif?Ismap"}));
    // A missing alt is stored as one space, not as an empty or null string.
    EXPECT_EQ(alts, (std::vector<std::string>{" ", "pic", " ", " "}));
    EXPECT_EQ(maps, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(aligns, (std::vector<int>{ALIGN_BOTTOM, ALIGN_MIDDLE, ALIGN_TOP, ALIGN_BOTTOM}));
    EXPECT_EQ(page->m_curElement->type, ELEM_IMG);
    EXPECT_EQ(page->m_curElement->image(), nullptr);  // alt without src: no record
}

TEST(PageModelTest, ElementsPointIntoTheirLists)
{
    Parsed page("<form action=go><input name=a><textarea name=t></textarea>"
                "<select name=s><option>o</select></form><img src=i.gif>");
    const HtmlForm* form = page->m_firstForm;
    ASSERT_NE(form, nullptr);
    const HtmlElement* e = page->m_firstElement;
    // The nine are the five start tags up to <option>, </textarea>, </select>, </form> and <img>,
    // less none for the option's "o", which goes into its record and makes no text run.
    ASSERT_EQ(Tokens(*page).size(), 9u);
    e = e->next;
    EXPECT_EQ(e->input(), form->firstInput);
    e = e->next;
    EXPECT_EQ(e->textArea(), form->firstTextArea);
    // Two steps, to pass over the element of </textarea>.
    e = e->next->next;
    EXPECT_EQ(e->select(), form->firstSelect);
    EXPECT_EQ(page->m_curElement->image(), page->m_firstImage);
}

TEST(PageModelTest, BoxesStartUnplaced)
{
    Parsed page("<a href=x><form action=f><input name=i><textarea name=t></textarea>"
                "<select name=s></select>");
    // An unplaced box is inside out, with left and top at 999 and right and bottom at 0, so no
    // point lies within it. The parameter is auto because the records are of different types with
    // the same four fields.
    auto unplaced = [](const auto* r) {
        return r->left == 999 && r->top == 999 && r->right == 0 && r->bottom == 0;
    };
    ASSERT_NE(page->m_firstAnchor, nullptr);
    EXPECT_TRUE(unplaced(page->m_firstAnchor));
    EXPECT_EQ(page->m_firstAnchor->twoLines, 0);
    EXPECT_TRUE(unplaced(page->m_firstForm->firstInput));
    EXPECT_TRUE(unplaced(page->m_firstForm->firstTextArea));
    EXPECT_TRUE(unplaced(page->m_firstForm->firstSelect));
    EXPECT_EQ(page->m_firstForm->firstInput->controlId, -1);
    EXPECT_EQ(page->m_firstForm->firstTextArea->controlId, -1);
    EXPECT_EQ(page->m_firstForm->firstSelect->controlId, -1);
}

TEST(PageModelTest, ClearPageTwiceIsHarmlessAndModelIsReusable)
{
    Parsed page("<title>t</title><a href=x>l</a><img src=i.gif><form action=f><input name=n>"
                "<select name=s><option>o</select>");
    page->ClearPage();
    // The second call finds a model that is already empty and must leave it so.
    page->ClearPage();
    EXPECT_EQ(page->m_firstElement, nullptr);
    // The current pointers must go back to null together with the heads, or the parse below would
    // carry on from a record of the old page.
    EXPECT_EQ(page->m_curElement, nullptr);
    EXPECT_EQ(page->m_firstAnchor, nullptr);
    EXPECT_EQ(page->m_firstImage, nullptr);
    EXPECT_EQ(page->m_firstForm, nullptr);
    EXPECT_EQ(page->m_curForm, nullptr);
    EXPECT_EQ(page->m_curInput, nullptr);
    EXPECT_EQ(page->m_curSelect, nullptr);
    EXPECT_EQ(page->m_curOption, nullptr);
    EXPECT_EQ(page->ElementCount(), 0u);

    const std::string again = "<b>x</b>";
    EXPECT_EQ(ParsePage(*page, again.data(), again.size()), 1);
    // Only the new page's elements may appear; anything left from the first parse would stand
    // ahead of them.
    EXPECT_EQ(Tokens(*page), (std::vector<Tok>{Tok(ELEM_B, 1), Text("x"), Tok(ELEM_B, 0)}));
}

// SetTitle cuts by itself, whatever length the caller passes: 300 characters become 255.
TEST(PageModelTest, SetTitleKeeps255)
{
    PageModel model;
    model.SetTitle(std::string(300, 'x'));
    EXPECT_EQ(model.m_title.size(), 255u);
}

} // namespace
