// Paint passes replaying from the stored pen states, the scroll range, and
// the printer's page checks, on the recording device.
#include <gtest/gtest.h>

#include "LayoutHarness.h"

namespace {

std::string Lines(int n, const std::string& word)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += word + std::to_string(i) + "<br>";
    return s;
}

TEST(PaintPass, ScrollRangeLeavesSixNormalLinesAndIsAtLeastOne)
{
    LayoutHarness small;
    small.Load("short page");
    small.Relayout();
    EXPECT_EQ(small.layout.m_vScrollRange, 1);
    EXPECT_EQ(small.reportedHeights, std::vector<std::int32_t>{1});

    LayoutHarness tall;
    tall.Load("x" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "<br>";
        return s;
    }());
    tall.Relayout();
    // Pen at 12 + 100 * 15; less the window; plus 6 * 9 pt at 96 dpi = 72.
    EXPECT_EQ(tall.layout.m_vScrollRange, 12 + 1500 - 400 + 72);
    EXPECT_EQ(tall.reportedHeights.back(), tall.layout.m_vScrollRange);
}

TEST(PaintPass, AStripMidPageIsDrawnInTheFontOfAnElementFarAbove)
{
    LayoutHarness h;
    h.Load("<h1>Title</h1><tt>" + Lines(300, "code") + "</tt>end");
    h.Relayout();
    h.dc.Clear();
    h.layout.m_vScrollPos = 2000;
    const PaintRect strip{0, 150, 600, 250};
    h.Paint(strip);
    const auto texts = h.Texts();
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) {
        EXPECT_GE(t.y, strip.top - 100) << t.text;
        EXPECT_LT(t.y, strip.bottom) << t.text;  // the pass stops below the strip
    }
    EXPECT_LT(texts.size(), 20u);
    // The last font chosen before the first text is the fixed-width one.
    std::string lastFont;
    for (const auto& line : h.dc.Lines()) {
        if (line.rfind("font ", 0) == 0) lastFont = line;
        if (line.rfind("text ", 0) == 0) break;
    }
    EXPECT_EQ(lastFont, "font \"Terminal\" -12 w400 i0 u0");
    // The heading ends at document y 71; the fixed-width lines follow every
    // 15 pixels, shown at document y - scroll.
    for (const auto& t : texts) EXPECT_EQ((t.y + 2000 - 71) % 15, 0) << t.y;
}

TEST(PaintPass, RepaintDrawsTheSameAsTheLayoutInsideTheStrip)
{
    LayoutHarness h;
    h.Load("<p>alpha <b>beta</b> <a href=x>gamma</a><ul><li>one<li>two</ul>" + Lines(40, "w"));
    h.Relayout();
    // The layout also draws the lines just below the window; a paint pass
    // stops at the first line below its rectangle.
    std::vector<DrawnText> first;
    for (const auto& t : h.Texts())
        if (t.y < 400) first.push_back(t);
    h.dc.Clear();
    h.Paint(PaintRect{0, 0, 600, 400});
    EXPECT_EQ(h.Texts().size(), first.size());
    for (std::size_t i = 0; i < first.size() && i < h.Texts().size(); ++i) {
        EXPECT_EQ(h.Texts()[i].text, first[i].text);
        EXPECT_EQ(h.Texts()[i].y, first[i].y);
    }
}

TEST(PaintPass, AnEmptyOrInvertedUpdateUsesTheWholeLayoutRectangle)
{
    LayoutHarness h;
    h.layout.m_relayoutPending = 0;
    const PaintRect whole{0, 0, 600, 400};
    for (const PaintRect r : {PaintRect{10, 10, 10, 50}, PaintRect{0, 50, 600, 20}}) {
        const PaintRect chosen = h.layout.ChoosePaintRect(r);
        EXPECT_EQ(chosen.bottom, whole.bottom);
        EXPECT_EQ(chosen.right, whole.right);
    }
    EXPECT_EQ(h.layout.ChoosePaintRect(PaintRect{0, 50, 600, 70}).top, 50);
    h.layout.m_relayoutPending = 1;
    EXPECT_EQ(h.layout.ChoosePaintRect(PaintRect{0, 50, 600, 70}).top, 0);
}

TEST(PaintPass, ThePrinterCarriesTheLineThatDidNotFitToTheNextPage)
{
    LayoutHarness h({0, 0, 600, 300});
    h.Load(Lines(60, "line"));
    h.layout.m_printerDc = &h.dc;
    h.Relayout();
    // Page full at line top >= 300 - 15 - 42 = 243: the line at 252 is the
    // first that does not fit; the next page begins 15 above it.
    EXPECT_EQ(h.layout.m_vScrollPos, 252 - 15);
    EXPECT_EQ(h.Lines("bk "), std::vector<std::string>{"bk 255 255 255"});
    for (const auto& t : h.Texts()) EXPECT_LT(t.y, 300 - 15 - 42);

    h.dc.Clear();
    h.Paint(PaintRect{0, 0, 600, 300});  // page 2
    const auto page2 = h.Texts();
    ASSERT_FALSE(page2.empty());
    EXPECT_EQ(page2.front().y, 15);
    EXPECT_EQ(page2.front().text, "line16");
    // Page 2 is full at its line top 15 + 16 * 15 = 255.
    EXPECT_EQ(h.layout.m_vScrollPos, 237 + 255 - 15);
}

TEST(PaintPass, ThePrintersLastPageAdvancesByAWholePage)
{
    LayoutHarness h({0, 0, 600, 300});
    h.Load(Lines(20, "line"));
    h.layout.m_printerDc = &h.dc;
    h.Relayout();
    ASSERT_EQ(h.layout.m_vScrollPos, 237);
    h.Paint(PaintRect{0, 0, 600, 300});
    EXPECT_EQ(h.layout.m_vScrollPos, 237 + 300 - 42);
}

TEST(PaintPass, ScreenRepaintDuringAPrintJobUsesTheScreenState)
{
    LayoutHarness h;
    h.Load("text");
    h.Relayout();
    RecordingDevice printer(300);
    h.layout.m_printing = 1;
    h.layout.m_printerDc = &printer;
    h.layout.m_screenDuringPrint = {h.layout.m_layoutRect, 0, 0, 1};
    h.layout.UsePrinterFonts(300);
    h.layout.m_layoutRect = {100, 150, 2200, 3000};
    h.layout.m_vScrollPos = 777;
    h.dc.Clear();
    h.Paint(PaintRect{0, 0, 600, 400});
    ASSERT_EQ(h.Words().size(), 1u);
    EXPECT_EQ(h.Words()[0].x, 12);
    EXPECT_EQ(h.dc.Lines().front(), "font \"Times New Roman\" -12 w400 i0 u0");
    // The printer's values are back.
    EXPECT_EQ(h.layout.m_vScrollPos, 777);
    EXPECT_EQ(h.layout.m_layoutRect.left, 100);
    EXPECT_EQ(h.layout.FontObject(FontSlot::Normal).Record().height, -37);
}

} // namespace
