// The layout pass: start, the walk over the element list with the pen state
// stored or restored per element, the skip and stop rules of paint passes,
// the printer's page checks, and the scroll range at the end.
#include "display/core/LayoutPass.h"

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
    : v_(view),
      doc_(doc),
      dc_(dc),
      relayout_(view.m_relayoutPending != 0),
      printer_(view.IsPrinter(dc)),
      paint_(view.g_paintRect ? *view.g_paintRect : WholeRect(view.m_layoutRect))
{
}

void LayoutPass::Run()
{
    Start();
    if (relayout_) v_.BumpLayoutGeneration();
    resume_ = ResumeCacheFor();
    inPrefix_ = resume_ != nullptr;
    HtmlElement* e = doc_.m_firstElement;
    std::size_t index = 0;
    if (resume_ != nullptr) {
        if (const PassSnapshot* snapshot = resume_->Find(doc_, v_.m_vScrollPos, paint_)) {
            Restore(*snapshot);
            e = snapshot->element;
            index = snapshot->index;
        }
    }
    v_.lastPassStartIndex = index;
    bool reachedEnd = true;
    for (; e != nullptr; e = e->next, ++index) {
        if (inPrefix_ && resume_->WantsSnapshotAt(index)) resume_->Store(Capture(e, index));
        if (!relayout_ && IsSkipped(*e)) {
            if (inPrefix_) TrackSkipped(*e);
            continue;
        }
        if (relayout_) {
            e->layoutY = Wrap32(std::int64_t{v_.m_penY} + v_.m_vScrollPos);
            e->layoutLineTop = Wrap32(std::int64_t{lineTop_} + v_.m_vScrollPos);
            e->layoutX = v_.m_penX;
            e->layoutIndent = local_.indent;
        } else {
            v_.m_penY = Wrap32(std::int64_t{e->layoutY} - v_.m_vScrollPos);
            lineTop_ = Wrap32(std::int64_t{e->layoutLineTop} - v_.m_vScrollPos);
            v_.m_penX = e->layoutX;
            local_.indent = e->layoutIndent;
        }
        probeRuleY_.reset();
        probeImageBottom_.reset();
        probeAltY_.reset();
        const bool goOn = ApplyRule(*e);
        if (relayout_) e->layoutYEnd = Wrap32(std::int64_t{v_.m_penY} + v_.m_vScrollPos);
        if (inPrefix_) TrackHandled(*e);
        if (!goOn || !ChecksAndStopRule()) {
            reachedEnd = false;
            break;
        }
    }
    Finish(reachedEnd);
}

void LayoutPass::Start()
{
    v_.m_fontSizeDelta = 0;
    v_.m_bold = 0;
    v_.m_italic = 0;
    v_.m_inLink = 0;
    v_.m_tempFontSelected = 0;
    local_.indent = 0;
    v_.m_penX = LineStart();
    v_.m_penY = Wrap32(std::int64_t{v_.m_layoutRect.top} + kMargin - v_.m_vScrollPos);
    lineTop_ = v_.m_penY;
    local_.lineMax = v_.m_lineHeight;
    SetTextColour(kBlack);
    dc_.SetBkColor(printer_ ? kWhite : kPageGrey);
    doc_.m_curAnchor = nullptr;
}

bool LayoutPass::IsSkipped(const HtmlElement& e) const
{
    const std::int64_t scroll = v_.m_vScrollPos;
    const std::int64_t top = std::int64_t{paint_.top} - kPaintSlack;
    const std::int64_t bottom = std::int64_t{paint_.bottom} + kPaintSlack;
    if (e.layoutYEnd - scroll >= top &&
        (e.layoutLineTop - scroll <= bottom || e.layoutY - scroll <= bottom))
        return false;
    switch (e.type) {
    case ELEM_TEXT:
    case ELEM_INPUT:
        return true;
    case ELEM_A:
        return e.anchor != nullptr && !(e.anchor->top <= bottom && e.anchor->bottom >= top);
    default:
        return false;
    }
}

bool LayoutPass::ApplyRule(HtmlElement& e)
{
    const bool start = e.isStart != 0;
    switch (e.type) {
    case ELEM_TITLE: local_.inTitle = start; break;
    case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
        Heading(e.type - ELEM_H1 + 1, start);
        break;
    case ELEM_A:
        if (start) AnchorStart(e);
        else AnchorEnd();
        break;
    case ELEM_P:
        if (start) Paragraph();
        break;
    case ELEM_ADDRESS: NewLine(1); break;
    case ELEM_BLOCKQUOTE: NewLine(2); break;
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
            local_.indent = 0;
            NewLine(1);
        }
        break;
    case ELEM_DT: case ELEM_DD:
        if (start) {
            local_.indent = static_cast<std::int16_t>(e.type == ELEM_DD ? DeviceX(kDescriptionIndent) : 0);
            NewLine(1);
        }
        break;
    case ELEM_PRE:
        if (start) {
            UsePageFont(FontSlot::FixedWidth);
            local_.preformatted = true;
            NewLine(1);
        } else {
            UsePageFont(FontSlot::Normal);
            local_.preformatted = false;
        }
        break;
    case ELEM_PLAINTEXT:
        local_.plaintext = start;
        UsePageFont(start ? FontSlot::FixedWidth : FontSlot::Normal);
        break;
    case ELEM_TT: case ELEM_CODE: case ELEM_SAMP:
        UsePageFont(start ? FontSlot::FixedWidth : FontSlot::Normal);
        break;
    case ELEM_B: case ELEM_EM: case ELEM_STRONG: v_.m_bold = start ? 1 : 0; break;
    case ELEM_I: case ELEM_VAR: v_.m_italic = start ? 1 : 0; break;
    case ELEM_FONT: FontElement(e, start); break;
    case ELEM_IMG:
        if (start && e.image != nullptr) Image(*e.image);
        break;
    case ELEM_INPUT:
        if (start && e.input != nullptr) Input(*e.input);
        break;
    case ELEM_SELECT:
        if (start && e.select != nullptr) Select(*e.select);
        break;
    case ELEM_TEXTAREA:
        if (start && e.textArea != nullptr) TextArea(*e.textArea);
        break;
    case ELEM_FORM: FormStartOrEnd(start); break;
    case ELEM_HR: HorizontalRule(); break;
    case ELEM_TEXT: return TextRun(e);
    default: break;  // head, body, center, kbd, cite, unknown tags...: nothing
    }
    return true;
}

void LayoutPass::Finish(bool reachedEnd)
{
    const LayoutRect& rect = v_.m_layoutRect;
    if (relayout_) {
        // Six normal lines of room after the end; the product is 16-bit.
        const auto sixLines = static_cast<std::int16_t>(6 * v_.NormalPointSize() * v_.g_screenDpi);
        const std::int64_t range = std::int64_t{v_.m_penY} + v_.m_vScrollPos - rect.bottom + rect.top +
                                   sixLines / 72;
        v_.m_vScrollRange = range < 1 ? 1 : Wrap32(range);
        if (v_.onDocumentHeight) v_.onDocumentHeight(v_.m_vScrollRange);
    }
    if (!printer_) return;
    if (relayout_) {
        v_.m_vScrollPos = pageBreak_;
    } else if (reachedEnd && lineTop_ < std::int64_t{rect.bottom} - v_.m_lineHeight - kPrinterFooter) {
        v_.m_vScrollPos = Wrap32(std::int64_t{v_.m_vScrollPos} + rect.bottom - rect.top - kPrinterFooter);
    }
}

std::int16_t LayoutPass::LineStart() const
{
    return Wrap16(std::int64_t{local_.indent} + v_.m_layoutRect.left + kMargin - v_.m_hScrollPos);
}

int LayoutPass::AvailableWidth() const
{
    return v_.m_layoutRect.right - v_.m_penX - v_.m_hScrollPos - kMargin;
}

void LayoutPass::NewLine(int k)
{
    v_.m_penX = LineStart();
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + std::int64_t{k} * v_.m_lineHeight);
    lineTop_ = v_.m_penY;
    local_.lineMax = v_.m_lineHeight;
}

bool LayoutPass::NewLineChecked()
{
    NewLine(1);
    if (!ChecksAndStopRule()) return false;
    local_.lineMax = v_.m_lineHeight;
    return true;
}

bool LayoutPass::ChecksAndStopRule()
{
    if (printer_) {
        const LayoutRect& rect = v_.m_layoutRect;
        const std::int64_t full = std::int64_t{rect.bottom} - v_.m_lineHeight - kPrinterFooter;
        if (lineTop_ >= full) {
            const std::int32_t nextStart = Wrap32(std::int64_t{lineTop_} - rect.top - kPrinterCarry);
            if (!relayout_) {
                v_.m_vScrollPos = Wrap32(std::int64_t{v_.m_vScrollPos} + nextStart);
                return false;
            }
            if (!pageBreakFound_) {
                pageBreak_ = nextStart;
                pageBreakFound_ = true;
            }
        }
    }
    return relayout_ || lineTop_ < paint_.bottom;
}

void LayoutPass::SelectObject(const PageFontObject& font)
{
    if (!font.Exists()) return;
    dc_.SelectFont(font.Record());
    selectedFont_ = &font.Record();
}

void LayoutPass::SetTextColour(Rgb colour)
{
    dc_.SetTextColor(colour);
    textColour_ = colour;
}

void LayoutPass::UsePageFont(FontSlot slot)
{
    const PageFontObject& font = v_.FontObject(slot);
    SelectObject(font);
    v_.m_curFont = &font;
    v_.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + v_.g_lineSpacing);
}

int LayoutPass::CurrentFontHeight() { return dc_.GetTextMetrics().height; }

int LayoutPass::DeviceX(int screenPixels) const { return printer_ ? v_.PrinterDotsX(screenPixels) : screenPixels; }
int LayoutPass::DeviceY(int screenPixels) const { return printer_ ? v_.PrinterDotsY(screenPixels) : screenPixels; }

bool LayoutPass::TextBand(std::int32_t y, int h) const
{
    if (printer_)
        return y >= std::int64_t{paint_.top} + kMargin &&
               y < std::int64_t{paint_.bottom} - h - kPrinterFooter;
    return y >= std::int64_t{paint_.top} - kPaintSlack && y < std::int64_t{paint_.bottom} + kPaintSlack;
}

void LayoutPass::DrawTextAt(int x, std::int32_t y, std::string_view bytes, std::int32_t bandY)
{
    if (TextBand(bandY, v_.m_lineHeight)) dc_.TextOut(x, y, DeviceText{bytes, runEncoding_});
}

int LayoutPass::Extent(std::string_view bytes)
{
    return dc_.GetTextExtent(DeviceText{bytes, runEncoding_});
}
