// Selecting, copying and finding in the page text laid out on the recording
// device (12 px text, 6 px a character, lines 15 px apart from y 12, x 12).
#include <gtest/gtest.h>

#include <sstream>

#include "LayoutHarness.h"
#include "display/core/PageFind.h"
#include "display/core/SelectionDrawing.h"
#include "display/core/SelectionText.h"
#include "document/core/save/AsciiWriter.h"
#include "document/core/save/FormControlState.h"

namespace {

class NoControls : public FormControlState {
public:
    std::string ControlText(int) const override { return "typed"; }
    bool IsChecked(int) const override { return true; }
    int SelectedIndex(int) const override { return 0; }
};

struct Page {
    explicit Page(std::string_view html, LayoutRect rect = {0, 0, 600, 400}) : h(rect)
    {
        h.Load(html);
        h.Relayout();
    }
    const PlacedText& Text() const { return h.layout.m_placedText; }
    TextPoint At(int x, int y, PlacedText::Snap snap = PlacedText::Snap::Nearest)
    {
        return Text().PointAt(x, y, h.dc, snap);
    }
    std::string Copy(const TextSelection& selection) { return SelectedText(h.model, Text(), selection, controls); }
    std::string Drag(int x1, int y1, int x2, int y2)
    {
        TextSelection selection;
        selection.SetAnchor(Text(), At(x1, y1));
        selection.ExtendTo(Text(), At(x2, y2));
        return Copy(selection);
    }
    std::string TextOf(const TextRange& range)
    {
        TextSelection selection;
        selection.Set(Text(), range);
        return Copy(selection);
    }

    LayoutHarness h;
    NoControls controls;
};

struct DragCase {
    int x1, y1, x2, y2;
    const char* copied;
};

TEST(PageSelection, ADragCopiesTheTextBetweenItsEndsAcrossRunsAndLines)
{
    // Ten characters a line: "alpha beta" / "gamma" on line two.
    Page page("alpha <b>beta</b> gamma delta", {0, 0, 84, 400});
    for (const DragCase& c : {
             DragCase{12, 15, 42, 15, "alpha"},          // from the first character to the end of the word
             DragCase{43, 15, 12, 15, "alpha"},          // backwards gives the same
             DragCase{16, 15, 38, 15, "lph"},            // half a character rounds to the nearer edge
             DragCase{42, 15, 72, 15, " beta"},          // the space drawn between the runs is copied
             DragCase{48, 15, 40, 30, "beta gamma"},     // across the line break: one space
             DragCase{12, 15, 500, 300, "alpha beta gamma delta"},  // below the text: to its end
             DragCase{500, 2, 13, 15, ""},               // above the text and back: nothing
         }) {
        EXPECT_EQ(page.Drag(c.x1, c.y1, c.x2, c.y2), c.copied) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(PageSelection, ADoubleClickSelectsTheWordUnderIt)
{
    Page page("see <a href=x.htm>the link</a>, then caf\xc3\xa9s.");
    struct Case { int x; const char* word; };
    for (const Case c : {Case{14, "see"}, Case{40, "the"}, Case{60, "link"}, Case{85, ","},
                         Case{126, "caf\xc3\xa9s"}, Case{100, "then"}}) {
        TextSelection selection;
        selection.SelectWord(page.Text(), page.At(c.x, 15, PlacedText::Snap::Under));
        EXPECT_EQ(page.Copy(selection), c.word) << c.x;
    }
}

// Select All copies what Save as ASCII writes for the page, from its first
// text to its last, without the address.
TEST(PageSelection, SelectAllCopiesThePageAsTheAsciiWriterWritesIt)
{
    Page page("<title>T</title><h1>Head</h1><form><p>Name: <input type=text name=n size=8> and <img src=a.gif alt=Pic> "
              "here<ul><li>one<li>two</ul><input type=checkbox name=c> box "
              "<select name=s><option>first<option>second</select> <input type=submit></form>"
              "<pre>  keep   spaces</pre>last words");
    TextSelection selection;
    selection.SelectAll(page.Text());
    const std::string copied = page.Copy(selection);

    std::ostringstream saved;
    WritePageAsText(page.h.model, "http://x/", page.controls, saved);
    std::string expected;
    for (char c : saved.str().substr(std::string("http://x/\r\n").size()))
        if (c != '\r') expected.push_back(c);
    expected = expected.substr(expected.find("Head"));
    EXPECT_EQ(copied, expected);
    EXPECT_NE(copied.find("Name:"), std::string::npos) << copied;
    EXPECT_NE(copied.find("one\ntwo"), std::string::npos) << copied;
    EXPECT_NE(copied.find("  keep   spaces"), std::string::npos) << copied;
}

TEST(PageSelection, TheSelectionKeepsItsTextWhenThePageIsLaidOutAgain)
{
    Page page("alpha beta gamma delta epsilon");
    TextSelection selection;
    selection.SetAnchor(page.Text(), page.At(48, 15));   // "beta"
    selection.ExtendTo(page.Text(), page.At(108, 15));   // to the end of "gamma"
    ASSERT_EQ(page.Copy(selection), "beta gamma");
    page.h.layout.m_layoutRect = {0, 0, 84, 400};         // now "beta" and "gamma" stand on two lines
    page.h.Relayout();
    const TextRange range = selection.Range(page.Text());
    EXPECT_NE(page.Text().Pieces()[range.begin.piece].lineTop, page.Text().Pieces()[range.end.piece].lineTop);
    EXPECT_EQ(page.Copy(selection), "beta gamma");
}

// Every byte of a piece drawn from an element's text, also where runs of
// blanks were collapsed, leads back to the same byte of that text, and from
// there to a place of the same byte again (the end of a line and the start
// of the next are one place).
TEST(PageSelection, EveryPlaceInCollapsedTextMapsBackToTheElementsOwnBytes)
{
    Page page("alpha   beta \n\n  gamma\t\tdelta <b> bold   words </b>   and\r\n  a very long run of text that "
              "must be broken over lines",
              {0, 0, 120, 400});
    std::size_t checked = 0;
    const auto& pieces = page.Text().Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TextPiece& piece = pieces[i];
        if (!piece.ownText) continue;
        const std::string_view own = piece.element->text.view();
        for (std::size_t b = 0; b < piece.bytes.size(); ++b) {
            if (piece.bytes[b] == ' ') continue;
            const SourcePoint source = page.Text().SourceOf({i, b});
            ASSERT_LT(source.offset, own.size());
            EXPECT_EQ(own[source.offset], piece.bytes[b]) << piece.bytes << " byte " << b;
            const std::optional<TextPoint> back = page.Text().Locate(source);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(page.Text().SourceOf(*back), source) << piece.bytes << " byte " << b;
            ++checked;
        }
    }
    EXPECT_GT(checked, 60u);
}

TEST(PageSelection, TheSelectedPartIsDrawnInvertedWhereItStands)
{
    Page page("plain <a href=l.htm>link text</a>");
    TextSelection selection;
    selection.SetAnchor(page.Text(), page.At(19, 15));   // from "lain"
    selection.ExtendTo(page.Text(), page.At(73, 15));    // to "link" inclusive
    page.h.dc.Clear();
    DrawSelection(page.Text(), selection.Range(page.Text()), page.h.dc, 0, 0, 0, 400);
    const std::vector<std::string> expected{
        "bk 63 63 63",      "font \"Times New Roman\" -12 w400 i0 u0", "color 255 255 255", "text 18 12 \"lain\"",
        "font \"Times New Roman\" -12 w400 i0 u0",                    "color 255 255 0",   "text 42 12 \" \"",
        "font \"Times New Roman\" -12 w400 i0 u1", "color 255 255 0", "text 48 12 \"link\""};
    EXPECT_EQ(page.h.dc.Lines(), expected);

    // Scrolled, it moves with the page; out of the rows asked for, nothing.
    page.h.dc.Clear();
    DrawSelection(page.Text(), selection.Range(page.Text()), page.h.dc, 5, 2, 0, 400);
    EXPECT_EQ(page.h.dc.LinesStartingWith("text ").front(), "text 16 7 \"lain\"");
    page.h.dc.Clear();
    DrawSelection(page.Text(), selection.Range(page.Text()), page.h.dc, 0, 0, 100, 400);
    EXPECT_TRUE(page.h.dc.LinesStartingWith("text ").empty());
}

TEST(PageFind, FindsAcrossRunsAndLinesIgnoringCaseUnlessAsked)
{
    Page page("Alpha <b>BETA</b> gamma<br>delta \xc3\x89T\xc3\x89 <i>CAF\xc3\x89?</i> no: Alpha",
              {0, 0, 600, 400});
    struct Case { const char* needle; bool matchCase; const char* found; };
    for (const Case c : {Case{"alpha beta", false, "Alpha BETA"}, Case{"a BETA g", true, "a BETA g"},
                         Case{"Beta", true, nullptr}, Case{"gamma delta", false, "gamma"},
                         Case{"\xc3\xa9t\xc3\xa9", false, "\xc3\x89T\xc3\x89"},
                         Case{"caf\xc3\xa9", false, "CAF\xc3\x89"}, Case{"caf\xc3\xa9", true, nullptr}, Case{"missing", false, nullptr}, Case{"", false, nullptr}}) {
        const auto found = FindInPage(page.Text(), c.needle, FindDirection::Forward, c.matchCase);
        ASSERT_EQ(found.has_value(), c.found != nullptr) << c.needle;
        if (found) {
            // "gamma" ends its line: the match runs on into the next one.
            const std::string text = page.TextOf(*found);
            EXPECT_EQ(text.substr(0, std::string(c.found).size()), c.found) << c.needle;
        }
    }
}

TEST(PageFind, NextAndPreviousStepThroughTheMatchesAndGoRound)
{
    Page page("one two one three one");
    auto first = FindInPage(page.Text(), "ONE", FindDirection::Forward, false);
    ASSERT_TRUE(first);
    std::vector<std::size_t> starts;
    std::optional<TextRange> at = first;
    for (int i = 0; i < 4; ++i) {
        starts.push_back(page.Text().Pieces()[at->begin.piece].x + 6 * at->begin.byte);
        at = FindInPage(page.Text(), "one", FindDirection::Forward, false, at);
    }
    EXPECT_EQ(starts, (std::vector<std::size_t>{12, 60, 120, 12}));
    const auto back = FindInPage(page.Text(), "one", FindDirection::Backward, false, first);
    ASSERT_TRUE(back);
    EXPECT_EQ(page.Text().Pieces()[back->begin.piece].x + 6 * back->begin.byte, 120);
}

TEST(PageFind, Latin1LettersFoldAndOtherCharactersStay)
{
    struct Case { char32_t in, out; };
    for (const Case c : {Case{'A', 'a'}, Case{'z', 'z'}, Case{0xC0, 0xE0}, Case{0xDE, 0xFE}, Case{0xD7, 0xD7},
                         Case{0xDF, 0xDF}, Case{'@', '@'}, Case{0x391, 0x391}})
        EXPECT_EQ(FoldCase(c.in), c.out) << static_cast<unsigned>(c.in);
}

} // namespace

namespace {

// A list item's marker shares the offsets of the item's first text; a match
// there starts at the text, so the next search moves on to the next item.
TEST(PageFind, AMatchAtTheStartOfAListItemStartsAtItsTextNotItsMarker)
{
    Page page("<ol><li>item<li>item</ol>");
    const auto first = FindInPage(page.Text(), "item", FindDirection::Forward, false);
    ASSERT_TRUE(first);
    TextSelection selection;
    selection.Set(page.Text(), *first);
    const TextRange range = selection.Range(page.Text());
    EXPECT_EQ(page.Text().Pieces()[range.begin.piece].bytes, "item");
    const auto second = FindInPage(page.Text(), "item", FindDirection::Forward, false, range);
    ASSERT_TRUE(second);
    EXPECT_GT(page.Text().Pieces()[second->begin.piece].y, page.Text().Pieces()[range.begin.piece].y);
}

} // namespace
