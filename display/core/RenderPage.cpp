// The layout pass: start, the walk over the element list with the pen state
// stored or restored per element, the skip and stop rules of paint passes,
// the printer's page checks, and the scroll range at the end.
#include "display/core/LayoutPass.h"

#include <algorithm>

#include "display/core/DisplayText.h"
#include "display/core/LayoutMath.h"

namespace {

constexpr int kMargin = 12;         // text margin inside the layout rectangle
constexpr int kPaintSlack = 100;    // lines straddling the paint rectangle are drawn whole
constexpr int kPrinterFooter = 42;  // room kept free at the bottom of a printed page
constexpr int kPrinterCarry = 15;   // a line that did not fit starts this far below the next top
constexpr int kDescriptionIndent = 20;  // a dd, whatever the list nesting (screen pixels)

PaintRect WholeRect(const LayoutRect& r) { return PaintRect{r.left, r.top, r.right, r.bottom}; }

} // namespace

void PageLayout::RenderPage(PageModel& doc, DrawDevice& dc)
{
    LayoutPass(*this, doc, dc).Run();
}

LayoutPass::LayoutPass(PageLayout& view, PageModel& doc, DrawDevice& dc)
    : m_v(view),
      m_doc(doc),
      m_dc(dc),
      m_relayout(view.m_relayoutPending != 0),
      m_printer(view.IsPrinter(dc)),
      m_paint(view.m_paintRect ? *view.m_paintRect : WholeRect(view.m_layoutRect)),
      m_recordText(m_relayout && !m_printer && view.m_printing == 0),
      m_memory(view.MemoryFor(view.IsPrinter(dc)))
{
}

void LayoutPass::Run()
{
    if (m_relayout) m_memory.Clear();
    if (m_recordText) m_v.m_placedText.Clear();
    Start();
    if (m_relayout) m_v.BumpLayoutGeneration();
    m_resume = ResumeCacheFor();
    m_inPrefix = m_resume != nullptr;
    HtmlElement* e = m_doc.m_firstElement;
    std::size_t index = 0;
    if (m_resume != nullptr) {
        if (const PassSnapshot* snapshot = m_resume->Find(m_v.m_vScrollPos, m_paint)) {
            Restore(*snapshot);
            e = snapshot->element;
            index = snapshot->index;
        }
    }
    m_v.lastPassStartIndex = index;
    const std::vector<LinkExtent>& links = m_memory.Links();
    m_linkCursor = static_cast<std::size_t>(
        std::lower_bound(links.begin(), links.end(), index,
                         [](const LinkExtent& link, std::size_t i) { return link.element < i; }) -
        links.begin());
    bool reachedEnd = true;
    for (; e != nullptr; e = e->next, ++index) {
        m_index = index;
        if (m_inPrefix && m_resume->WantsSnapshotAt(index)) m_resume->Store(Capture(e, index));
        if (!m_relayout && IsSkipped(*e)) {
            if (m_inPrefix) TrackSkipped(*e);
            continue;
        }
        if (m_relayout) {
            e->layoutY = Wrap32(std::int64_t{m_v.m_penY} + m_v.m_vScrollPos);
            e->layoutLineTop = Wrap32(std::int64_t{m_lineTop} + m_v.m_vScrollPos);
            e->layoutX = m_v.m_penX;
            e->layoutIndent = m_local.indent;
        } else {
            m_v.m_penY = Wrap32(std::int64_t{e->layoutY} - m_v.m_vScrollPos);
            m_lineTop = Wrap32(std::int64_t{e->layoutLineTop} - m_v.m_vScrollPos);
            m_v.m_penX = e->layoutX;
            m_local.indent = e->layoutIndent;
        }
        m_probeRuleY.reset();
        m_probeImageBottom.reset();
        m_probeAltY.reset();
        m_textSource = TextSource{e};
        const bool goOn = ApplyRule(*e);
        if (m_relayout) e->layoutYEnd = Wrap32(std::int64_t{m_v.m_penY} + m_v.m_vScrollPos);
        if (m_inPrefix) TrackHandled(*e);
        if (!goOn || !ChecksAndStopRule()) {
            reachedEnd = false;
            break;
        }
    }
    NoteLinkExtent();
    FlushAlignedLine();
    FinishPlacedText();
    Finish(reachedEnd);
}

void LayoutPass::Start()
{
    m_v.m_fontSizeDelta = 0;
    m_v.m_bold = 0;
    m_v.m_italic = 0;
    m_v.m_inLink = 0;
    m_v.m_tempFontSelected = 0;
    m_local.indent = 0;
    m_v.m_penX = LineStart();
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_layoutRect.top} + kMargin - m_v.m_vScrollPos);
    SetLineTop(m_v.m_penY);
    m_local.lineMax = m_v.m_lineHeight;
    SetTextColour(kBlack);
    m_dc.SetBkColor(m_printer ? kWhite : kPageGrey);
    m_doc.m_curAnchor = nullptr;
}

const LinkExtent* LayoutPass::LinkHere()
{
    const std::vector<LinkExtent>& links = m_memory.Links();
    while (m_linkCursor < links.size() && links[m_linkCursor].element < m_index) ++m_linkCursor;
    return m_linkCursor < links.size() && links[m_linkCursor].element == m_index ? &links[m_linkCursor] : nullptr;
}

bool LayoutPass::IsSkipped(const HtmlElement& e)
{
    const std::int64_t scroll = m_v.m_vScrollPos;
    const std::int64_t top = std::int64_t{m_paint.top} - kPaintSlack;
    const std::int64_t bottom = std::int64_t{m_paint.bottom} + kPaintSlack;
    if (e.layoutYEnd - scroll >= top &&
        (e.layoutLineTop - scroll <= bottom || e.layoutY - scroll <= bottom))
        return false;
    switch (e.type) {
    case ELEM_TEXT:
    case ELEM_INPUT:
        return true;
    case ELEM_A: {
        // A link start away from the rectangle whose link meets it is
        // replayed for the link's colour and box.
        if (e.anchor() == nullptr) return false;
        const LinkExtent* link = LinkHere();
        return link != nullptr && !(link->topDoc - scroll <= bottom && link->bottomDoc - scroll >= top);
    }
    default:
        return false;
    }
}

bool LayoutPass::ApplyRule(HtmlElement& e)
{
    const bool start = e.isStart != 0;
    switch (e.type) {
    case ELEM_TITLE: m_local.inTitle = start; break;
    case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
        Heading(e.type - ELEM_H1 + 1, start);
        m_local.headingAlign = start ? e.align : LINE_ALIGN_NONE;
        break;
    case ELEM_A:
        if (start) AnchorStart(e);
        else AnchorEnd();
        break;
    case ELEM_P:
        if (start) Paragraph();
        ParagraphAlign(e, start);
        break;
    case ELEM_ADDRESS: NewLine(1); break;
    case ELEM_BLOCKQUOTE: Blockquote(start); break;
    case ELEM_CENTER: Center(start); break;
    case ELEM_STRIKE: TagOfToday(e); break;
    case ELEM_BR:
        if (start) NewLine(1);
        break;
    case ELEM_UL: case ELEM_MENU: case ELEM_DIR:
        if (start) ListStart(-1);
        else ListEnd();
        break;
    case ELEM_OL:
        if (start) ListStart(1);
        else ListEnd();
        break;
    case ELEM_LI:
        if (start) ListItem();
        break;
    case ELEM_DL:
        if (!start) {
            m_local.indent = 0;
            NewLine(1);
        }
        break;
    case ELEM_DT: case ELEM_DD:
        if (start) {
            m_local.indent = static_cast<std::int16_t>(e.type == ELEM_DD ? DeviceX(kDescriptionIndent) : 0);
            NewLine(1);
        }
        break;
    case ELEM_PRE:
        if (start) {
            UsePageFont(FontSlot::FixedWidth);
            m_local.preformatted = true;
            NewLine(1);
        } else {
            UsePageFont(FontSlot::Normal);
            m_local.preformatted = false;
        }
        break;
    case ELEM_PLAINTEXT:
        m_local.plaintext = start;
        UsePageFont(start ? FontSlot::FixedWidth : FontSlot::Normal);
        break;
    case ELEM_TT: case ELEM_CODE: case ELEM_SAMP:
        UsePageFont(start ? FontSlot::FixedWidth : FontSlot::Normal);
        break;
    case ELEM_B: case ELEM_EM: case ELEM_STRONG: m_v.m_bold = start ? 1 : 0; break;
    case ELEM_I: case ELEM_VAR: m_v.m_italic = start ? 1 : 0; break;
    case ELEM_FONT:
        FontElement(e, start);
        FontColour(e, start);
        break;
    case ELEM_IMG:
        if (start && e.image() != nullptr) {
            SpaceBeforePicture(e);
            Image(*e.image());
        }
        break;
    case ELEM_INPUT:
        if (start && e.input() != nullptr) {
            NoteControlOnLine();
            Input(*e.input());
        }
        break;
    case ELEM_SELECT:
        if (start && e.select() != nullptr) {
            NoteControlOnLine();
            Select(*e.select());
        }
        break;
    case ELEM_TEXTAREA:
        if (start && e.textArea() != nullptr) {
            NoteControlOnLine();
            TextArea(*e.textArea());
        }
        break;
    case ELEM_FORM: FormStartOrEnd(start); break;
    case ELEM_HR: HorizontalRule(); break;
    case ELEM_TEXT: return TextRun(e);
    case ELEM_UNKNOWN: TagOfToday(e); break;  // the tags of today with a role
    default: break;  // head, body, kbd, cite...: nothing
    }
    return true;
}

void LayoutPass::Finish(bool reachedEnd)
{
    const LayoutRect& rect = m_v.m_layoutRect;
    if (m_relayout) {
        // Six normal lines of room after the end; the product is 16-bit.
        const auto sixLines = static_cast<std::int16_t>(6 * m_v.NormalPointSize() * m_v.m_screenDpi);
        const std::int64_t range = std::int64_t{m_v.m_penY} + m_v.m_vScrollPos - rect.bottom + rect.top +
                                   sixLines / 72;
        m_v.m_vScrollRange = range < 1 ? 1 : Wrap32(range);
        if (m_v.onDocumentHeight) m_v.onDocumentHeight(m_v.m_vScrollRange);
    }
    if (!m_printer) return;
    if (m_relayout) {
        m_v.m_vScrollPos = m_pageBreak;
    } else if (reachedEnd && m_lineTop < std::int64_t{rect.bottom} - m_v.m_lineHeight - kPrinterFooter) {
        m_v.m_vScrollPos = Wrap32(std::int64_t{m_v.m_vScrollPos} + rect.bottom - rect.top - kPrinterFooter);
    }
}

std::int16_t LayoutPass::LineStart() const
{
    return Wrap16(std::int64_t{m_local.indent} + m_v.m_layoutRect.left + kMargin - m_v.m_hScrollPos);
}

int LayoutPass::AvailableWidth() const
{
    const int toMargin = m_v.m_layoutRect.right - m_v.m_penX - m_v.m_hScrollPos - kMargin;
    // The text of a table cell keeps to its column.
    return m_local.cellRight > 0 ? std::min(toMargin, m_local.cellRight - m_v.m_penX) : toMargin;
}

void LayoutPass::NewLine(int k)
{
    m_v.m_penX = LineStart();
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + std::int64_t{k} * m_v.m_lineHeight);
    SetLineTop(m_v.m_penY);
    m_local.lineMax = m_v.m_lineHeight;
}

bool LayoutPass::NewLineChecked()
{
    NewLine(1);
    if (!ChecksAndStopRule()) return false;
    m_local.lineMax = m_v.m_lineHeight;
    return true;
}

bool LayoutPass::ChecksAndStopRule()
{
    if (m_printer) {
        const LayoutRect& rect = m_v.m_layoutRect;
        const std::int64_t full = std::int64_t{rect.bottom} - m_v.m_lineHeight - kPrinterFooter;
        if (m_lineTop >= full) {
            const std::int32_t nextStart = Wrap32(std::int64_t{m_lineTop} - rect.top - kPrinterCarry);
            if (!m_relayout) {
                m_v.m_vScrollPos = Wrap32(std::int64_t{m_v.m_vScrollPos} + nextStart);
                return false;
            }
            if (!m_pageBreakFound) {
                m_pageBreak = nextStart;
                m_pageBreakFound = true;
            }
        }
    }
    return m_relayout || m_lineTop < m_paint.bottom;
}

void LayoutPass::SelectObject(const PageFontObject& font)
{
    if (!font.Exists()) return;
    m_dc.SelectFont(font.Record());
    m_selectedFont = &font.Record();
}

void LayoutPass::SetTextColour(Rgb colour)
{
    m_dc.SetTextColor(colour);
    m_textColour = colour;
}

void LayoutPass::UsePageFont(FontSlot slot)
{
    const PageFontObject& font = m_v.FontObject(slot);
    SelectObject(font);
    m_v.m_curFont = &font;
    m_v.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + m_v.m_lineSpacing);
}

int LayoutPass::CurrentFontHeight() { return m_dc.GetTextMetrics().height; }

int LayoutPass::DeviceX(int screenPixels) const { return m_printer ? m_v.PrinterDotsX(screenPixels) : screenPixels; }
int LayoutPass::DeviceY(int screenPixels) const { return m_printer ? m_v.PrinterDotsY(screenPixels) : screenPixels; }

bool LayoutPass::TextBand(std::int32_t y, int h) const
{
    if (m_printer)
        return y >= std::int64_t{m_paint.top} + kMargin &&
               y < std::int64_t{m_paint.bottom} - h - kPrinterFooter;
    return y >= std::int64_t{m_paint.top} - kPaintSlack && y < std::int64_t{m_paint.bottom} + kPaintSlack;
}

void LayoutPass::DrawTextAtPen(std::string_view bytes, std::int32_t bandY)
{
    const int width = Extent(bytes);
    DrawTextAt(m_v.m_penX, m_v.m_penY, bytes, bandY, width);
    m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + width);
}

void LayoutPass::DrawTextAt(int x, std::int32_t y, std::string_view bytes, std::int32_t bandY, int width)
{
    const bool inBand = TextBand(bandY, m_v.m_lineHeight);
    const bool holdIt = inBand && HoldsLine();
    if (width < 0 && (m_recordText || holdIt)) width = Extent(bytes);
    RecordText(x, y, bytes, width);
    if (!inBand) return;
    if (holdIt) {
        HeldDraw held;
        held.x = x;
        held.y = y;
        held.width = width;
        held.bytes.assign(bytes);
        held.encoding = m_runEncoding;
        held.hasFont = m_selectedFont != nullptr;
        if (held.hasFont) held.font = *m_selectedFont;
        held.colour = m_textColour;
        m_heldLine.draws.push_back(std::move(held));
        return;
    }
    m_dc.TextOut(Wrap16(std::int64_t{x} + PaintShift()), y, DeviceText{bytes, m_runEncoding});
}

int LayoutPass::Extent(std::string_view bytes)
{
    return m_dc.GetTextExtent(DeviceText{bytes, m_runEncoding});
}
