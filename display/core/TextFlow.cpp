// Text runs: the styled font of the run, the pending link start, the list
// marker, and the three flows (plain text, preformatted, normal with word
// wrapping and the forced split of words wider than a line).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/core/DisplayText.h"
#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"
#include "display/core/LineBreak.h"

namespace {

constexpr std::size_t kRunBuffer = 4096;  // normalised text of one run, with its terminator
constexpr int kLastCounterLevel = 9;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Skips leading blanks (unless spaces are kept), folds every run of spaces
// and tabs into one space, cuts to the buffer without splitting a character,
// and drops a final space (unless spaces are kept).
// `offsets` receives the offset in `run` of every byte kept, and one past the end.
std::string NormaliseRun(std::string_view run, bool keepSpaces, TextEncoding encoding,
                         std::vector<std::uint32_t>& offsets)
{
    const std::size_t limit = kRunBuffer - 1;
    std::size_t i = 0;
    if (!keepSpaces)
        while (i < run.size() && IsBlank(run[i])) ++i;
    std::string out;
    out.reserve(std::min(run.size() - i, limit + 4));
    offsets.clear();
    bool inBlank = false;
    for (; i < run.size() && out.size() <= limit + 4; ++i) {
        if (IsBlank(run[i])) {
            if (!inBlank) {
                out.push_back(' ');
                offsets.push_back(static_cast<std::uint32_t>(i));
            }
            inBlank = true;
        } else {
            out.push_back(run[i]);
            offsets.push_back(static_cast<std::uint32_t>(i));
            inBlank = false;
        }
    }
    out.resize(WholeCharPrefix(out, limit, encoding));
    if (!keepSpaces && !out.empty() && out.back() == ' ') out.pop_back();
    // The end of the kept text is where the source goes on after its last byte.
    const std::uint32_t end = out.empty() ? static_cast<std::uint32_t>(i) : offsets[out.size() - 1] + 1;
    offsets.resize(out.size());
    offsets.push_back(end);
    return out;
}

// "1." for one digit, "12." for two, and three characters at most beyond.
std::string MarkerNumber(std::int16_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "%1d." : "%2d.", value);
    std::string s(text);
    s.resize(std::min<std::size_t>(s.size(), value < 10 ? 2 : 3));
    return s;
}

} // namespace

// Selects the bold, italic, underlined or resized form of the current page
// font for one text run, and puts the page font back however the run ends.
class StyledFontScope {
public:
    explicit StyledFontScope(LayoutPass& pass) : m_pass(pass)
    {
        PageLayout& v = m_pass.m_v;
        const bool underline = v.m_inLink || m_pass.m_local.underline > 0;
        const bool strikeOut = m_pass.m_local.strikeOut > 0;
        const bool styled = v.m_bold || v.m_italic || underline || strikeOut || v.m_fontSizeDelta != 0;
        if (!styled || v.m_curFont == nullptr || !v.m_curFont->Exists()) return;
        LogFont& font = v.m_styleLogFont;
        font = v.m_curFont->Record();
        if (v.m_bold) font.weight = 700;
        if (v.m_italic) font.italic = 1;
        if (underline) font.underline = 1;
        if (strikeOut) font.strikeOut = 1;
        if (v.m_fontSizeDelta != 0)
            font.height = Wrap16(std::int64_t{font.height} + (-v.m_fontSizeDelta * v.m_screenDpi) / 72);
        if (m_styled.Create(font)) {
            m_pass.SelectObject(m_styled);
            v.m_tempFontSelected = 1;
        }
    }
    ~StyledFontScope()
    {
        PageLayout& v = m_pass.m_v;
        if (!v.m_tempFontSelected) return;
        if (v.m_curFont != nullptr) m_pass.SelectObject(*v.m_curFont);
        m_styled.Delete();
        v.m_tempFontSelected = 0;
    }
    StyledFontScope(const StyledFontScope&) = delete;
    StyledFontScope& operator=(const StyledFontScope&) = delete;

private:
    LayoutPass& m_pass;
    PageFontObject m_styled;
};

bool LayoutPass::TextRun(const HtmlElement& e)
{
    if (e.text.empty() || m_local.inTitle) return true;
    const std::string_view run = e.text.view();
    m_textSource.own = run;
    m_runEncoding = EncodingOf(run);
    m_runJoins = e.joinsPrevious != 0;
    // White space the source has after the text before, not at the start of
    // this run, belongs to that text: it is drawn before this run's style (a
    // link's underline, a strike-out) is taken up.
    if (SpaceBelongsBefore(run)) {
        DrawSpaceAtPen();
        m_runJoins = true;
    }
    if (m_local.linkStartPending && m_doc.m_curAnchor != nullptr) {
        m_doc.m_curAnchor->left = m_v.m_penX;
        ShiftWithLine(m_doc.m_curAnchor->left);
        m_doc.m_curAnchor->top = Wrap32(std::int64_t{m_v.m_penY} - m_v.m_lineHeight / 5);
        m_local.linkStartPending = false;
    }
    StyledFontScope styled(*this);
    DrawListMarker();
    if (m_local.plaintext) return PlaintextFlow(run);
    if (m_local.preformatted) return PreformattedFlow(run);
    return NormalFlow(run);
}

void LayoutPass::DrawListMarker()
{
    if (m_local.listKind == 0 || m_local.listJustEnded || m_local.markerDrawn || m_local.listDepth < 0) return;
    const int depth = std::min(m_local.listDepth, kLastCounterLevel);
    const std::int16_t counter = m_local.counters[depth];
    if (m_local.listDepth == m_local.lastMarkedDepth && counter == m_local.lastMarkedCounter) return;
    m_local.markerDrawn = true;
    std::string marker;
    if (m_local.listKind < 0) {
        marker = "* ";
    } else {
        for (int level = 0; level <= depth; ++level) marker += MarkerNumber(m_local.counters[level]);
        marker += ' ';
    }
    const TextEncoding runEncoding = m_runEncoding;
    m_runEncoding = TextEncoding::Utf8;
    DrawTextAtPen(marker, m_lineTop);
    m_runEncoding = runEncoding;
    m_local.lastMarkedDepth = m_local.listDepth;
    m_local.lastMarkedCounter = counter;
}

bool LayoutPass::SpaceBelongsBefore(std::string_view run) const
{
    if (m_local.plaintext || m_local.preformatted || m_runJoins) return false;
    if (m_v.m_penX == LineStart() || run.empty() || IsBlank(run.front())) return false;
    return run.find_first_not_of(" \t") != std::string_view::npos;
}

// The white space the source has between text and a picture after it.
void LayoutPass::SpaceBeforePicture(const HtmlElement& e)
{
    if (e.joinsPrevious || m_local.preformatted || m_local.plaintext || m_v.m_penX == LineStart()) return;
    DrawSpaceAtPen();
}

bool LayoutPass::LineFeed() { return NewLineChecked(); }

void LayoutPass::TabStop()
{
    const int average = m_dc.GetTextMetrics().aveCharWidth;
    const std::int64_t start = LineStart();
    const std::int64_t limit = std::int64_t{m_v.m_layoutRect.right} - m_v.m_hScrollPos - 12;
    const std::int64_t pen = m_v.m_penX;
    std::int64_t stop = pen;
    if (start > pen) {
        stop = start;
    } else if (average > 0) {
        const std::int64_t step = 8 * std::int64_t{average};
        stop = start + step * ((pen - start) / step + 1);
    }
    m_v.m_penX = Wrap16(std::min(stop, limit));
}

void LayoutPass::DrawSpaceAtPen()
{
    DrawTextAtPen(" ", m_lineTop);
}

bool LayoutPass::PlaintextFlow(std::string_view run)
{
    for (std::size_t pos = 0; pos < run.size();) {
        const char c = run[pos];
        if (c == '\r') {
            ++pos;
        } else if (c == '\n') {
            ++pos;
            if (!LineFeed()) return false;
        } else if (c == '\t') {
            ++pos;
            TabStop();
        } else {
            const std::size_t length = CharLength(run, pos, m_runEncoding);
            const std::string_view character = run.substr(pos, length);
            DrawTextAtPen(character, m_lineTop);
            pos += length;
        }
    }
    return true;
}

bool LayoutPass::PreformattedFlow(std::string_view run)
{
    std::size_t pos = 0;
    for (; pos < run.size(); ++pos) {
        const char c = run[pos];
        if (c == '\r') continue;
        if (c == '\n') {
            if (!LineFeed()) return false;
        } else if (c == '\t') {
            TabStop();
        } else if (c == ' ') {
            DrawSpaceAtPen();
        } else {
            break;
        }
    }
    if (pos == run.size()) return true;
    const std::string_view rest = run.substr(pos);
    DrawTextAtPen(rest, m_lineTop);
    return true;
}

bool LayoutPass::NormalFlow(std::string_view run)
{
    std::vector<std::uint32_t> offsets;
    const std::string buffer = NormaliseRun(run, m_local.keepSpaces, m_runEncoding, offsets);
    m_textSource.normalised = buffer;
    m_textSource.offsets = &offsets;
    const std::string_view text = buffer;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    std::vector<std::size_t> breakPoints;  // found once the run needs breaking
    while (pos < n) {
        const std::string_view rest = text.substr(pos);
        const int whole = Extent(rest);
        if (whole <= AvailableWidth()) {
            if (m_v.m_penX != LineStart()) {
                // After a font element a run brings its own spaces.
                if (m_local.keepSpaces) m_local.keepSpaces = false;
                else if (!(pos == 0 && m_runJoins)) DrawSpaceAtPen();
            }
            DrawTextAt(m_v.m_penX, m_v.m_penY, rest, m_lineTop, whole);
            m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + whole);
            return true;
        }
        // The last space whose prefix still fits, and the first break point
        // whose prefix does not (or the end of the run).
        if (breakPoints.empty()) BreakPoints(text, pos, breakPoints);
        const LineBreak found = FindLineBreak(breakPoints, pos, AvailableWidth(), [&](std::size_t end) {
            return Extent(text.substr(pos, end - pos + 1));
        });
        std::size_t breakAt = found.breakAt;
        const std::size_t scanEnd = found.scanEnd;
        if (breakAt == pos) {
            if (m_v.m_penX != LineStart()) {
                // The word moves whole to the next line.
                if (!NewLineChecked()) return false;
                continue;
            }
            // Split the word: each line takes the characters that fit plus
            // the one that overflowed, never part of a character.
            breakAt = scanEnd;
            for (std::size_t j = pos; j <= scanEnd;) {
                const std::size_t last = std::min(j + CharLength(text, j, m_runEncoding) - 1, scanEnd);
                if (last == scanEnd || Extent(text.substr(pos, last - pos + 1)) > AvailableWidth()) {
                    breakAt = last;
                    break;
                }
                j = last + 1;
            }
        }
        if (m_v.m_penX != LineStart() && !(pos == 0 && m_runJoins)) DrawSpaceAtPen();
        DrawTextAt(m_v.m_penX, m_v.m_penY, text.substr(pos, breakAt - pos + 1), m_lineTop);
        if (!NewLineChecked()) return false;
        pos = breakAt + 1;
    }
    return true;
}
