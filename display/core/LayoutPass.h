#pragma once
// One pass of the page layout over the element list (internal to the
// display core). The pass moves a pen over the page; a re-layout pass stores
// the pen state in every element, a paint pass restores it and may skip
// elements away from the paint rectangle. Handlers return false when the
// pass has ended (page full on the printer, or past the paint rectangle).

#include <array>
#include <cstdint>
#include <string_view>

#include "display/core/PageLayout.h"
#include "display/core/PaintResume.h"
#include "document/core/PageModel.h"

class LayoutPass {
public:
    LayoutPass(PageLayout& view, PageModel& doc, DrawDevice& dc);
    void Run();

private:
    friend class StyledFontScope;

    // Pass driver and shared steps (RenderPage.cpp).
    void Start();
    bool IsSkipped(const HtmlElement& e) const;
    bool ApplyRule(HtmlElement& e);
    void Finish(bool reachedEnd);
    std::int16_t LineStart() const;
    int AvailableWidth() const;
    void NewLine(int k);
    bool NewLineChecked();   // NewLine(1), printer checks, stop rule
    bool ChecksAndStopRule();
    void SelectObject(const PageFontObject& font);
    void SetTextColour(Rgb colour);
    void UsePageFont(FontSlot slot);  // select, make it m_curFont, set the line height
    int CurrentFontHeight();
    // Screen pixels on this pass's device: printer dots on the printer.
    int DeviceX(int screenPixels) const;
    int DeviceY(int screenPixels) const;
    bool TextBand(std::int32_t y, int h) const;
    void DrawTextAt(int x, std::int32_t y, std::string_view bytes, std::int32_t bandY);
    int Extent(std::string_view bytes);

    // Resume points of paint passes (PaintResume.cpp).
    PaintResumeCache* ResumeCacheFor();
    PassSnapshot Capture(HtmlElement* element, std::size_t index) const;
    void Restore(const PassSnapshot& snapshot);
    void TrackSkipped(const HtmlElement& e);
    void TrackHandled(const HtmlElement& e);

    // Tag rules (ElementRules.cpp).
    void Heading(int level, bool start);
    void FontSizeAdjustment();
    void Paragraph();
    void ListStart(int kind);
    void ListEnd();
    void ListItem();
    void FormStartOrEnd(bool start);
    void HorizontalRule();
    void AnchorStart(HtmlElement& e);
    void AnchorEnd();
    void FontElement(const HtmlElement& e, bool start);

    // Text runs (TextFlow.cpp).
    bool TextRun(const HtmlElement& e);
    void DrawListMarker();
    bool PlaintextFlow(std::string_view run);
    bool PreformattedFlow(std::string_view run);
    bool NormalFlow(std::string_view run);
    bool LineFeed();
    void TabStop();
    void DrawSpaceAtPen();

    // Images and form controls (ImageLayout.cpp, FormControlLayout.cpp).
    void Image(HtmlImage& image);
    void Input(HtmlInput& input);
    void Select(HtmlSelect& select);
    void TextArea(HtmlTextArea& area);
    void MoveControlIfCreated(std::int16_t id, std::int32_t left, std::int32_t top,
                              std::int32_t right, std::int32_t bottom);

    PageLayout& m_v;
    PageModel& m_doc;
    DrawDevice& m_dc;
    const bool m_relayout;
    const bool m_printer;
    PaintRect m_paint;

    std::int32_t m_lineTop = 0;
    PassLocal m_local;
    std::int32_t m_pageBreak = 0;
    bool m_pageBreakFound = false;
    TextEncoding m_runEncoding = TextEncoding::Utf8;

    // What the device has selected, so that a resumed pass can set it again.
    const LogFont* m_selectedFont = nullptr;
    Rgb m_textColour;

    // Resume points: the cache (null when this pass cannot use one), whether
    // the elements so far all lie above the paint rectangle, and what they
    // would have drawn (window y values of the last handled element).
    PaintResumeCache* m_resume = nullptr;
    bool m_inPrefix = false;
    PrefixBounds m_bounds;
    std::size_t m_anchorsSeen = 0;
    std::size_t m_writesSeen = 0;
    std::optional<std::int32_t> m_probeRuleY, m_probeImageBottom, m_probeAltY;
};
