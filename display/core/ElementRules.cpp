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
        const PageFontObject& font = v_.PageFontObjects().Heading(level);
        SelectObject(font);
        v_.m_curFont = &font;
        SetTextColour(kBlack);
        v_.m_penX = LineStart();
        v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + 2 * std::int64_t{v_.m_lineHeight});
        lineTop_ = v_.m_penY;
        v_.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + v_.g_lineSpacing);
        local_.lineMax = v_.m_lineHeight;
    } else {
        const PageFontObject& font = v_.FontObject(FontSlot::Normal);
        SelectObject(font);
        v_.m_curFont = &font;
        SetTextColour(kBlack);
        NewLine(1);
        v_.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + v_.g_lineSpacing);
        local_.lineMax = v_.m_lineHeight;
    }
    FontSizeAdjustment();
}

// Pixels of the open font element's size delta.
static int DeltaPixels(const PageLayout& v) { return v.m_fontSizeDelta * v.g_screenDpi * 10 / 720; }

void LayoutPass::FontSizeAdjustment()
{
    const int px = DeltaPixels(v_);
    if (v_.m_fontSizeDelta > 0)
        v_.m_lineHeight = Wrap16(std::int64_t{px} + CurrentFontHeight() + v_.g_lineSpacing);
    else if (v_.m_fontSizeDelta < 0)
        v_.m_penY = Wrap32(std::int64_t{v_.m_penY} - px);
}

void LayoutPass::Paragraph()
{
    if (v_.m_lineHeight <= 2)
        v_.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + (v_.g_lineSpacing > 3 ? 0 : v_.g_lineSpacing));
    NewLine(2);
}

void LayoutPass::ListStart(int kind)
{
    local_.markerDrawn = false;
    local_.indent = Wrap16(std::int64_t{local_.indent} + DeviceX(kIndentStep));
    ++local_.listDepth;
    local_.counters[CounterIndex(local_.listDepth)] = 0;
    local_.listKind = kind;
}

void LayoutPass::ListEnd()
{
    local_.markerDrawn = false;
    const int step = DeviceX(kIndentStep);
    local_.indent = local_.indent > step ? static_cast<std::int16_t>(local_.indent - step) : std::int16_t{0};
    NewLine(1);
    if (local_.listDepth == 0) {
        local_.listKind = 0;
        local_.lastMarkedDepth = 0;
        local_.lastMarkedCounter = 0;
    }
    // An end tag without an open list leaves the depth at "no list".
    if (local_.listDepth >= 0) --local_.listDepth;
    local_.listJustEnded = true;
}

void LayoutPass::ListItem()
{
    local_.listJustEnded = false;
    local_.markerDrawn = false;
    NewLine(1);
    if (local_.listDepth >= 0) {
        std::int16_t& counter = local_.counters[CounterIndex(local_.listDepth)];
        counter = Wrap16(std::int64_t{counter} + 1);
    }
}

void LayoutPass::FormStartOrEnd(bool start)
{
    UsePageFont(FontSlot::Normal);
    v_.m_penX = LineStart();
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + std::int64_t{v_.m_lineHeight} * 6 / 5);
    lineTop_ = v_.m_penY;
    v_.g_lineSpacing = start ? 10 : 3;
    v_.m_lineHeight = Wrap16(std::int64_t{CurrentFontHeight()} + v_.g_lineSpacing);
    local_.lineMax = v_.m_lineHeight;
}

void LayoutPass::HorizontalRule()
{
    const int lineHeight = v_.m_lineHeight;
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + lineHeight * 7 / 5);
    lineTop_ = v_.m_penY;
    probeRuleY_ = v_.m_penY;
    if (TextBand(v_.m_penY, lineHeight * 3 / 5)) {
        const int left = v_.m_layoutRect.left + 12;
        const int right = v_.m_layoutRect.right - 12;
        dc_.DrawLine(left, v_.m_penY, right, v_.m_penY, LineInk::Black);
        dc_.DrawLine(left, v_.m_penY + 2, right, v_.m_penY + 2, LineInk::White);
    }
    v_.m_penX = LineStart();
    v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + lineHeight * 3 / 5);
    lineTop_ = v_.m_penY;
    local_.lineMax = v_.m_lineHeight;
}

void LayoutPass::AnchorStart(HtmlElement& e)
{
    doc_.m_curAnchor = e.anchor;
    if (e.anchor == nullptr) return;
    SetTextColour(kLinkBlue);
    if (relayout_) {
        e.anchor->left = v_.m_penX;
        e.anchor->top = Wrap32(std::int64_t{v_.m_penY} - v_.m_lineHeight / 5);
    }
    local_.linkStartPending = true;
    v_.m_inLink = 1;
}

void LayoutPass::AnchorEnd()
{
    HtmlAnchor* anchor = doc_.m_curAnchor;
    if (anchor == nullptr) return;
    if (std::int64_t{lineTop_} - anchor->top > v_.m_lineHeight) anchor->twoLines = 1;
    if (relayout_) {
        anchor->right = v_.m_penX;
        anchor->bottom = Wrap32(std::int64_t{lineTop_} + local_.lineMax);
    }
    local_.linkStartPending = false;
    doc_.m_curAnchor = nullptr;
    SetTextColour(kBlack);
    v_.m_inLink = 0;
}

void LayoutPass::FontElement(const HtmlElement& e, bool start)
{
    if (start) {
        v_.m_fontSizeDelta = SizeValue(e.text);
        local_.keepSpaces = true;
        const int px = DeltaPixels(v_);
        if (v_.m_fontSizeDelta >= 0) {
            const std::int64_t h = std::int64_t{px} + CurrentFontHeight() + v_.g_lineSpacing;
            if (h > v_.m_lineHeight) v_.m_lineHeight = Wrap16(h);
            const std::int64_t box = std::max<std::int64_t>(local_.lineMax, v_.m_lineHeight);
            v_.m_penY = Wrap32(lineTop_ + box - h);
        } else {
            v_.m_penY = Wrap32(std::int64_t{v_.m_penY} - px);
        }
        return;
    }
    const int px = DeltaPixels(v_);
    if (v_.m_fontSizeDelta >= 0) v_.m_penY = Wrap32(std::int64_t{v_.m_penY} + px);
    else v_.m_penY = lineTop_;
    v_.m_fontSizeDelta = 0;
    local_.keepSpaces = true;
}
