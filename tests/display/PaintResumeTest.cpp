// Paint passes that start from a stored point below the head of the page
// draw exactly what a walk from the head draws, and write the same boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LayoutHarness.h"
#include "TestPictures.h"
#include "display/core/LayoutDigest.h"

namespace {

std::string Fixture()
{
    const char* source = std::getenv("ULV_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/display/fixtures/sample-page.htm");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FormsAndFonts(int copies)
{
    std::string s;
    for (int i = 0; i < copies; ++i) {
        const std::string k = std::to_string(i);
        s += "<h3>Part " + k + "</h3><form action=go><input name=a" + k + "> <input type=checkbox> text <select name=s"
             + k + "><option>one<option>two</select><textarea rows=2 cols=8>t</textarea></form>"
             "<font size=+2>big " + k + "</font> <font size=-1>small</font><pre>\tpre " + k + "\n  x</pre>"
             "<img src=p" + k + ".bmp alt=alt" + k + "><hr><plaintext>plain\t" + k + "\n</plaintext>"
             "<ol><li>a<ul><li>b</ul><li>c</ol><a href=x" + k + ".htm>a link that is long enough to wrap "
             "over the end of a line of the window</a>\n";
    }
    return s;
}

void GiveControls(LayoutHarness& h)
{
    int edits = 0, lists = 0, buttons = 0;
    for (HtmlForm* f = h.model.m_firstForm; f; f = f->next) {
        for (HtmlInput* in = f->firstInput; in; in = in->next)
            in->controlId = static_cast<std::int16_t>(in->type == INPUT_TEXT ? kFirstEditId + edits++
                                                                              : kFirstButtonId + buttons++);
        for (HtmlTextArea* t = f->firstTextArea; t; t = t->next)
            t->controlId = static_cast<std::int16_t>(kFirstEditId + edits++);
        for (HtmlSelect* s = f->firstSelect; s; s = s->next)
            s->controlId = static_cast<std::int16_t>(kFirstListId + lists++);
    }
    h.layout.m_editCount = static_cast<std::int16_t>(edits);
    h.layout.m_buttonCount = static_cast<std::int16_t>(buttons);
    h.layout.m_listCount = static_cast<std::int16_t>(lists);
}

struct PassResult {
    std::vector<std::string> drawn;
    std::string boxes;
    std::int32_t penY;
    std::int16_t penX, lineHeight;
};

PassResult PaintOnce(LayoutHarness& h, const PaintRect& strip, bool resume)
{
    h.layout.usePaintResume = resume;
    h.dc.Clear();
    h.Paint(strip);
    return PassResult{DrawnCalls(h.dc), ModelBoxesDigest(h.model), h.layout.m_penY, h.layout.m_penX,
                      h.layout.m_lineHeight};
}

void CheckScrolling(LayoutHarness& h, bool shiftBoxes)
{
    h.Relayout();
    const std::int32_t range = h.layout.m_vScrollRange;
    std::uint32_t seed = 12345;
    int resumed = 0;
    for (int step = 0; step < 80; ++step) {
        seed = seed * 1103515245 + 12345;
        const std::int32_t scroll = static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(range + 1));
        const int top = static_cast<int>((seed >> 4) % 300);
        const PaintRect strip{0, top, 600, top + 20 + static_cast<int>(seed % 200)};
        if (shiftBoxes) h.layout.ShiftBoxes(h.model, 0, h.layout.m_vScrollPos - scroll);
        h.layout.m_vScrollPos = scroll;
        const SavedBoxes before = SaveBoxes(h.model);
        const PassResult fromPoint = PaintOnce(h, strip, true);
        if (h.layout.lastPassStartIndex > 0) ++resumed;
        RestoreBoxes(h.model, before);
        const PassResult fromHead = PaintOnce(h, strip, false);
        ASSERT_EQ(fromPoint.drawn, fromHead.drawn) << "scroll " << scroll << " strip " << strip.top;
        ASSERT_EQ(fromPoint.boxes, fromHead.boxes) << "scroll " << scroll;
        ASSERT_EQ(fromPoint.penY, fromHead.penY);
        ASSERT_EQ(fromPoint.penX, fromHead.penX);
        ASSERT_EQ(fromPoint.lineHeight, fromHead.lineHeight);
    }
    // Without the view's box shifting, links keep boxes from other scroll
    // positions and often claim the strip; the shortcut is then rarely taken.
    if (shiftBoxes) {
        EXPECT_GT(resumed, 10);
    }
}

TEST(PaintResume, StartingFromAStoredPointDrawsWhatTheWholeWalkDraws)
{
    for (bool shift : {true, false}) {
        std::string html;
        for (int i = 0; i < 8; ++i) html += Fixture();
        LayoutHarness h;
        h.Load(html);
        for (int i = 0; i < 16; i += 3) AttachPicture(h.model, i, 40 + i, 30 + i);
        CheckScrolling(h, shift);
    }
}

TEST(PaintResume, FormsFontsAndPicturesAboveTheStripAreReplayed)
{
    LayoutHarness h;
    h.Load(FormsAndFonts(60));
    GiveControls(h);
    for (int i = 0; i < 60; i += 2) AttachPicture(h.model, i, 30, 20 + i);
    CheckScrolling(h, true);
}

TEST(PaintResume, AStaleLinkBoxInTheStripNeitherChangesTheDrawingNorStopsTheShortcut)
{
    LayoutHarness h;
    h.Load(FormsAndFonts(40));
    h.Relayout();
    h.layout.m_vScrollPos = h.layout.m_vScrollRange - 200;
    PaintOnce(h, PaintRect{0, 100, 600, 200}, true);  // stores points
    // A link far above claims a box inside the strip. Paint passes go by
    // the lines the link covers, not by its record's box.
    h.model.m_firstAnchor->top = 120;
    h.model.m_firstAnchor->bottom = 150;
    const PassResult fromPoint = PaintOnce(h, PaintRect{0, 100, 600, 200}, true);
    EXPECT_GT(h.layout.lastPassStartIndex, 0u);
    const PassResult fromHead = PaintOnce(h, PaintRect{0, 100, 600, 200}, false);
    EXPECT_EQ(fromPoint.drawn, fromHead.drawn);
}

// Links of today: every section links to the same few addresses, links
// run over two lines, and name-only anchors (some never closed) mark
// places.
std::string SharedLinks(int sections)
{
    std::string s;
    for (int i = 0; i < sections; ++i) {
        const std::string k = std::to_string(i);
        s += "<ul><li><a href=\"/docs/a.html\">Home</a><li><a href=\"#ref1\">Top</a></ul>"
             "<h3><a name=\"s" + k + "\">Part " + k + "</a></h3><p>";
        for (int r = 0; r < 6; ++r)
            s += "Words before <a href=\"#ref" + std::to_string(r % 2) + "\">a reference that runs long enough "
                 "to go over the end of the line and on</a> and <code>code()</code>, then more words. ";
        if (i % 3 == 0) s += "<a name=\"open" + k + "\">a name never closed ";
        s += "<b>bold <a href=\"x.htm\">link in bold</a></b></p>\n";
    }
    return s;
}

bool Meets(const std::string& call, const PaintRect& strip)
{
    // "<font> | <colour> | <background> | text X Y ..." (or line, image):
    // the calls whose y lies in the strip.
    const std::size_t last = call.rfind(" | ");
    if (last == std::string::npos) return false;
    std::istringstream in(call.substr(last + 3));
    std::string kind;
    int x = 0, y = 0;
    if (!(in >> kind >> x >> y)) return false;
    return y >= strip.top && y < strip.bottom;
}

std::vector<std::string> InStrip(const std::vector<std::string>& calls, const PaintRect& strip)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (Meets(call, strip)) kept.push_back(call);
    return kept;
}

TEST(PaintResume, AStripRepaintDrawsWhatAFullPaintDrawsInThatStripOnPagesOfSharedLinks)
{
    LayoutHarness h;
    h.Load(SharedLinks(120));
    h.Relayout();
    const std::int32_t range = h.layout.m_vScrollRange;
    const PaintRect window{0, 0, 600, 400};
    int resumedNearTheEnd = 0, strips = 0;
    for (std::int32_t scroll : {0, 1000, range / 3, range / 2, range - 2000, range - 400, range - 1}) {
        h.layout.ShiftBoxes(h.model, 0, h.layout.m_vScrollPos - scroll);
        h.layout.m_vScrollPos = scroll;
        const PassResult full = PaintOnce(h, window, false);
        for (int top : {0, 37, 150, 290}) {
            const PaintRect strip{0, top, 600, top + 60};
            for (int repeat = 0; repeat < 2; ++repeat) {  // the second one starts from a stored point
                const PassResult part = PaintOnce(h, strip, true);
                ASSERT_EQ(InStrip(part.drawn, strip), InStrip(full.drawn, strip))
                    << "scroll " << scroll << " strip " << top;
                ++strips;
                if (scroll >= range - 2000 && h.layout.lastPassStartIndex > h.model.ElementCount() * 9 / 10)
                    ++resumedNearTheEnd;
            }
        }
    }
    EXPECT_GT(strips, 0);
    // Near the end, the passes start near the end however many links above
    // share an address.
    EXPECT_GE(resumedNearTheEnd, 8);
}

} // namespace
