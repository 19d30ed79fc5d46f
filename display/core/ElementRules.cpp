// The rules of the tags that move the pen or change the drawing state:
// headings, paragraphs, lists, forms, rules, anchors and the font element.
#include <algorithm>
#include <cctype>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"

namespace {

constexpr int kIndentStep = 20;  // per list level, in screen pixels
constexpr int kLastCounterLevel = 9;  // counters are kept for ten levels

// The size attribute's integer value: an optional sign and digits, as atoi
// reads them; values beyond 16 bits wrap as the 16-bit field does.
std::int16_t SizeValue(const HtmlString& text)
{
    std::string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (s[i] - '0'), 0x7FFFFFFF);
    return Wrap16(negative ? -value : value);
}

int CounterIndex(int depth) { return std::clamp(depth, 0, kLastCounterLevel); }

} // namespace

void LayoutPass::Heading(int level, bool start)
{
    if (start) {
        const PageFontObject& font = m_v.PageFontObjects().Heading(level);
        SelectObject(font);
        m_v.m_curFont = &font;
        SetTextColour(kBlack);
        m_v.m_penX = LineStart();
        m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + 2 * std::int64_t{m_v.m_lineHeight});
        SetLineTop(m_v.m_penY);
        m_v.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + m_v.m_lineSpacing);
        m_local.lineMax = m_v.m_lineHeight;
    } else {
        const PageFontObject& font = m_v.FontObject(FontSlot::Normal);
        SelectObject(font);
        m_v.m_curFont = &font;
        SetTextColour(kBlack);
        NewLine(1);
        m_v.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + m_v.m_lineSpacing);
        m_local.lineMax = m_v.m_lineHeight;
    }
    FontSizeAdjustment();
}

// Pixels of the open font element's size delta.
static int DeltaPixels(const PageLayout& v) { return v.m_fontSizeDelta * v.m_screenDpi * 10 / 720; }

void LayoutPass::FontSizeAdjustment()
{
    const int px = DeltaPixels(m_v);
    if (m_v.m_fontSizeDelta > 0)
        m_v.m_lineHeight = Wrap16(std::int64_t{px} + CurrentFontHeight() + m_v.m_lineSpacing);
    else if (m_v.m_fontSizeDelta < 0)
        m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} - px);
}

void LayoutPass::Paragraph()
{
    if (m_v.m_lineHeight <= 2)
        m_v.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + (m_v.m_lineSpacing > 3 ? 0 : m_v.m_lineSpacing));
    NewLine(2);
}

void LayoutPass::ListStart(int kind)
{
    m_local.markerDrawn = false;
    m_local.indent = Wrap16(std::int64_t{m_local.indent} + DeviceX(kIndentStep));
    ++m_local.listDepth;
    m_local.counters[CounterIndex(m_local.listDepth)] = 0;
    m_local.listKind = kind;
}

void LayoutPass::ListEnd()
{
    m_local.markerDrawn = false;
    const int step = DeviceX(kIndentStep);
    m_local.indent = m_local.indent > step ? static_cast<std::int16_t>(m_local.indent - step) : std::int16_t{0};
    NewLine(1);
    if (m_local.listDepth == 0) {
        m_local.listKind = 0;
        m_local.lastMarkedDepth = 0;
        m_local.lastMarkedCounter = 0;
    }
    // An end tag without an open list leaves the depth at "no list".
    if (m_local.listDepth >= 0) --m_local.listDepth;
    m_local.listJustEnded = true;
}

void LayoutPass::ListItem()
{
    m_local.listJustEnded = false;
    m_local.markerDrawn = false;
    NewLine(1);
    if (m_local.listDepth >= 0) {
        std::int16_t& counter = m_local.counters[CounterIndex(m_local.listDepth)];
        counter = Wrap16(std::int64_t{counter} + 1);
    }
}

void LayoutPass::FormStartOrEnd(bool start)
{
    UsePageFont(FontSlot::Normal);
    m_v.m_penX = LineStart();
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + std::int64_t{m_v.m_lineHeight} * 6 / 5);
    SetLineTop(m_v.m_penY);
    m_v.m_lineSpacing = start ? 10 : 3;
    m_v.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + m_v.m_lineSpacing);
    m_local.lineMax = m_v.m_lineHeight;
}

void LayoutPass::HorizontalRule()
{
    const int lineHeight = m_v.m_lineHeight;
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + lineHeight * 7 / 5);
    SetLineTop(m_v.m_penY);
    m_probeRuleY = m_v.m_penY;
    if (TextBand(m_v.m_penY, lineHeight * 3 / 5)) {
        const int left = m_v.m_layoutRect.left + 12;
        const int right = m_v.m_layoutRect.right - 12;
        m_dc.DrawLine(left, m_v.m_penY, right, m_v.m_penY, LineInk::Black);
        m_dc.DrawLine(left, m_v.m_penY + 2, right, m_v.m_penY + 2, LineInk::White);
    }
    m_v.m_penX = LineStart();
    m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + lineHeight * 3 / 5);
    SetLineTop(m_v.m_penY);
    m_local.lineMax = m_v.m_lineHeight;
}

// Only an anchor that leads somewhere is drawn as a link; a name alone is a
// place to go to, which keeps its box all the same.
static bool IsLink(const HtmlAnchor& anchor)
{
    return !anchor.href.empty() || (!anchor.name.empty() && anchor.name.str()[0] == '#');
}

void LayoutPass::AnchorStart(HtmlElement& e)
{
    NoteLinkExtent();  // a link still open ends where the next one starts
    m_doc.m_curAnchor = e.anchor();
    if (e.anchor() == nullptr) return;
    if (m_relayout) {
        e.anchor()->left = m_v.m_penX;
        ShiftWithLine(e.anchor()->left);
        e.anchor()->top = Wrap32(std::int64_t{m_v.m_penY} - m_v.m_lineHeight / 5);
    }
    if (m_relayout) {
        m_openLinkStart = &e;
        m_openLinkIndex = m_index;
    }
    m_local.linkStartPending = true;
    if (!IsLink(*e.anchor())) return;
    m_v.m_inLink = 1;
    SetTextColour(TextColourNow());
}

void LayoutPass::AnchorEnd()
{
    HtmlAnchor* anchor = m_doc.m_curAnchor;
    if (anchor == nullptr) return;
    if (std::int64_t{m_lineTop} - anchor->top > m_v.m_lineHeight) anchor->twoLines = 1;
    if (m_relayout) {
        anchor->right = m_v.m_penX;
        ShiftWithLine(anchor->right);
        anchor->bottom = Wrap32(std::int64_t{m_lineTop} + m_local.lineMax);
        NoteLinkExtent();
    }
    m_local.linkStartPending = false;
    m_doc.m_curAnchor = nullptr;
    if (!IsLink(*anchor)) return;
    m_v.m_inLink = 0;
    SetTextColour(TextColourNow());
}

void LayoutPass::NoteLinkExtent()
{
    if (!m_relayout || m_openLinkStart == nullptr) return;
    const std::int64_t scroll = m_v.m_vScrollPos;
    m_memory.AddLinkExtent(LinkExtent{m_openLinkIndex, m_openLinkStart->anchor()->top + scroll,
                                      std::int64_t{m_lineTop} + m_local.lineMax + scroll});
    m_openLinkStart = nullptr;
}

void LayoutPass::FontElement(const HtmlElement& e, bool start)
{
    if (start) {
        m_v.m_fontSizeDelta = SizeValue(e.text);
        m_local.keepSpaces = true;
        const int px = DeltaPixels(m_v);
        if (m_v.m_fontSizeDelta >= 0) {
            const std::int64_t h = std::int64_t{px} + CurrentFontHeight() + m_v.m_lineSpacing;
            if (h > m_v.m_lineHeight) m_v.m_lineHeight = Wrap16(h);
            const std::int64_t box = std::max<std::int64_t>(m_local.lineMax, m_v.m_lineHeight);
            m_v.m_penY = Wrap32(m_lineTop + box - h);
        } else {
            m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} - px);
        }
        return;
    }
    const int px = DeltaPixels(m_v);
    if (m_v.m_fontSizeDelta >= 0) m_v.m_penY = Wrap32(std::int64_t{m_v.m_penY} + px);
    else m_v.m_penY = m_lineTop;
    m_v.m_fontSizeDelta = 0;
    m_local.keepSpaces = true;
}
