#pragma once
// One pass of the page layout over the element list (internal to the
// display core). The pass moves a pen over the page; a re-layout pass stores
// the pen state in every element, a paint pass restores it and may skip
// elements away from the paint rectangle. Handlers return false when the
// pass has ended (page full on the printer, or past the paint rectangle).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/core/LayoutMemory.h"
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
    bool IsSkipped(const HtmlElement& e);
    // The link extent of the link start at m_index, or null; the pass walks
    // forward, and so does its cursor into the list.
    const LinkExtent* LinkHere();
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
    // `width` is the text's extent when the caller has measured it, or -1.
    void DrawTextAt(int x, std::int32_t y, std::string_view bytes, std::int32_t bandY, int width = -1);
    // Draws at the pen, measuring once, and moves the pen past the text.
    void DrawTextAtPen(std::string_view bytes, std::int32_t bandY);
    int Extent(std::string_view bytes);
    // A screen re-layout keeps what it places as the page text (PlacedTextRecording.cpp).
    void RecordText(int x, std::int32_t y, std::string_view bytes, int width);
    void FinishPlacedText();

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
    void NoteLinkExtent();  // re-layout: the open link's lines, for the paint passes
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
    bool SpaceBelongsBefore(std::string_view run) const;
    void SpaceBeforePicture(const HtmlElement& e);

    // Tags of today: blocks, centring, tables, underline and strike-out,
    // font colours (BlockLayout.cpp, TableLayout.cpp).
    bool TagOfToday(const HtmlElement& e);
    void BlockBreak();  // a new line unless the pen is at the line start
    void Block(const HtmlElement& e, bool start);
    void Center(bool start);
    void Blockquote(bool start);
    void ParagraphAlign(const HtmlElement& e, bool start);
    void FontColour(const HtmlElement& e, bool start);
    Rgb TextColourNow() const;  // link blue, the open font's colour, or black
    LineAlign AlignNow() const;
    void Table(const HtmlElement& e, bool start);
    void TableRow();
    void TableCell(const HtmlElement& e, bool start);
    void TableCaption(const HtmlElement& e, bool start);
    void EndTableRow();
    void MeasureTable(const HtmlElement& start, TableColumns& columns);

    // Centred and right-aligned lines (LineAlignment.cpp). A re-layout pass
    // holds back what such a line draws until the line ends, then draws it
    // moved and remembers the move; paint passes move by what it remembered.
    void SetLineTop(std::int32_t y);  // ends the line being placed first
    void FlushAlignedLine();
    bool HoldsLine();                 // drawing now waits for the line's end
    std::int16_t PaintShift() const;  // a paint pass's move of the current line
    void ShiftWithLine(std::int32_t& x);  // an x written now moves with its line
    void DrawPictureAt(CPageDibFile& bitmap, int x, std::int32_t y, int width, int height);
    void NoteControlOnLine();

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
    bool m_runJoins = false;  // the run joins the one before without a space

    // Where the text being placed comes from: the element, its own bytes, and
    // the normalised copy of them with each byte's offset in the original.
    struct TextSource {
        const HtmlElement* element = nullptr;
        std::string_view own;
        std::string_view normalised;
        const std::vector<std::uint32_t>* offsets = nullptr;
        std::uint32_t cursor = 0;  // where text that is not the element's stands
    } m_textSource;
    const bool m_recordText;
    std::vector<OffsetMark> m_textMarks;  // the marks of the piece being recorded

    // The line a re-layout pass holds back (LineAlignment.cpp).
    struct HeldDraw {
        enum class Kind { Text, Picture } kind = Kind::Text;
        int x = 0;
        std::int32_t y = 0;
        int width = 0;
        std::string bytes;
        TextEncoding encoding = TextEncoding::Utf8;
        LogFont font;
        bool hasFont = false;
        Rgb colour;
        CPageDibFile* bitmap = nullptr;
        int height = 0;
    };
    struct HeldLine {
        bool active = false;
        bool hasControl = false;  // controls are windows of their own: such a line stays where it is
        LineAlign align = LINE_ALIGN_NONE;
        std::int64_t lineTopDoc = 0;
        std::int32_t right = 0;   // where the line may end
        std::vector<HeldDraw> draws;
        std::vector<std::int32_t*> xs;
    } m_heldLine;
    LayoutMemory& m_memory;
    HtmlElement* m_openLinkStart = nullptr;  // re-layout: the link being laid out
    std::size_t m_openLinkIndex = 0;
    std::size_t m_index = 0;       // of the element being walked
    std::size_t m_linkCursor = 0;  // into m_memory.Links()

    // What the device has selected, so that a resumed pass can set it again.
    const LogFont* m_selectedFont = nullptr;
    Rgb m_textColour;

    // Resume points: the cache (null when this pass cannot use one), whether
    // the elements so far all lie above the paint rectangle, and what they
    // would have drawn (window y values of the last handled element).
    PaintResumeCache* m_resume = nullptr;
    bool m_inPrefix = false;
    PrefixBounds m_bounds;
    std::size_t m_writesSeen = 0;
    std::optional<std::int32_t> m_probeRuleY, m_probeImageBottom, m_probeAltY;
};
