#include "document/core/TextRuns.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "document/core/PageModel.h"

namespace {

bool IsLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }
bool IsWhite(unsigned char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; }

std::string_view Slice(const PageBytes& page, std::size_t from, std::size_t to)
{
    return std::string_view(page.data + from, to - from);
}

// `run` is the model's scratch run, which is decoded in place.
HtmlElement& AppendTextElement(PageModel& model, std::string& run)
{
    if (run.find('&') != std::string::npos)
        DecodeEntities(run);
    HtmlElement& element = model.AppendElement(ELEM_TEXT, false);
    element.text = model.KeepText(run);
    return element;
}

constexpr std::size_t kOptionCopyMax = 2 * static_cast<std::size_t>(kMaxOptionText);

bool IsBlankRun(std::string_view run)
{
    return std::all_of(run.begin(), run.end(), [](char c) { return IsWhite(static_cast<unsigned char>(c)); });
}

// White space between the head's tags is not page text; anything else ends the head.
bool DropAsHeadSpace(PageModel& model, std::string_view run)
{
    if (!model.m_inHead || model.m_inTitle)
        return false;
    if (IsBlankRun(run))
        return true;
    model.m_inHead = 0;
    return false;
}

void AddToTitle(PageModel& model, std::string_view run)
{
    if (model.m_title.size() + run.size() >= static_cast<std::size_t>(kTitleCapacity - 1))
        model.m_title.assign(run.substr(0, Utf8WholePrefix(run, kParsedTitleMax)));
    else
        model.m_title.append(run);
}

// Leading line breaks, tabs and spaces, then everything up to a tag start, a
// line break or a tab: one line (or tab stop) of verbatim text.
std::size_t EndOfVerbatimPiece(const PageBytes& page, std::size_t p)
{
    while (IsWhite(page.At(p)))
        ++p;
    while (true) {
        const unsigned char c = page.At(p);
        if (c == 0 || IsLineBreak(c) || c == '\t' || page.IsTagStart(p))
            return p;
        ++p;
    }
}

} // namespace

std::size_t ReadOrdinaryText(PageModel& model, const PageBytes& page, std::size_t p)
{
    const std::size_t origin = p;
    while (page.At(p) == '\n' || page.At(p) == '\t' || page.At(p) == '\r')
        ++p;
    const bool skipped = p != origin;

    const std::size_t start = p;
    std::size_t end = p;
    while (true) {
        const unsigned char c = page.At(end);
        if (c == 0 || IsLineBreak(c) || page.IsTagStart(end))
            break;
        if (c == ' ' && end - start > kRunCutAfter)
            break;
        ++end;
    }
    if (end == start)
        return start;

    // A line break right before a tag stays with the run (as a space).
    const unsigned char stop = page.At(end);
    if (IsLineBreak(stop)) {
        const unsigned char after = page.At(end + 1);
        const bool pair = (stop == '\n' && after == '\r') || (stop == '\r' && after == '\n');
        if (page.IsTagStart(end + 1) || (pair && page.IsTagStart(end + 2)))
            ++end;
    }

    std::string& run = model.m_run;
    run.assign(Slice(page, skipped ? start - 1 : start, end));
    if (DropAsHeadSpace(model, run))
        return end;
    if (skipped)
        run.front() = ' ';
    if (IsLineBreak(static_cast<unsigned char>(run.back())))
        run.back() = ' ';
    const bool startsWhite = IsWhite(static_cast<unsigned char>(run.front()));
    const bool endsWhite = IsWhite(static_cast<unsigned char>(run.back()));
    HtmlElement& element = AppendTextElement(model, run);
    element.joinsPrevious = !startsWhite && !model.m_whiteBeforeNextRun ? 1 : 0;
    model.m_whiteBeforeNextRun = endsWhite;
    if (model.m_inTitle == 1)
        AddToTitle(model, element.text.view());
    return end;
}

std::size_t ReadPreformattedText(PageModel& model, const PageBytes& page, std::size_t p)
{
    const std::size_t end = EndOfVerbatimPiece(page, p);
    model.m_run.assign(Slice(page, p, end));
    AppendTextElement(model, model.m_run);
    model.m_whiteBeforeNextRun = IsWhite(page.At(end)) || page.At(end) == 0;
    return end;
}

std::size_t ReadPlainText(PageModel& model, const PageBytes& page, std::size_t p)
{
    std::size_t end = p;
    while (end < page.size) {
        const void* lt = std::memchr(page.data + end, '<', page.size - end);
        if (!lt) {
            end = page.size;
            break;
        }
        end = static_cast<std::size_t>(static_cast<const char*>(lt) - page.data);
        if (end > p && page.At(end + 1) == '/' &&
            MatchTagName(Slice(page, end + 2, page.size), "plain"))
            break;
        ++end;
    }
    // Plain text keeps everything verbatim, entities included.
    HtmlElement& element = model.AppendElement(ELEM_TEXT, false);
    element.text = model.KeepText(Slice(page, p, end));
    return end;
}

std::size_t ReadTextAreaText(PageModel& model, const PageBytes& page, std::size_t p)
{
    const std::size_t end = EndOfVerbatimPiece(page, p);
    if (model.m_curTextArea) {
        const std::string_view piece = Slice(page, p, end);
        if (piece.find('&') == std::string_view::npos) {
            AppendTextAreaText(*model.m_curTextArea, piece);
        } else {
            std::string decoded(piece);
            DecodeEntities(decoded);
            AppendTextAreaText(*model.m_curTextArea, decoded);
        }
    }
    return end;
}

std::size_t ReadOptionText(PageModel& model, const PageBytes& page, std::size_t p)
{
    while (IsWhite(page.At(p)))
        ++p;
    std::string copy;
    bool lastWasSpace = false;  // of every byte copied, also past the limit
    for (;; ++p) {
        unsigned char c = page.At(p);
        if (c == 0 || page.IsTagStart(p))
            break;
        if (IsLineBreak(c) || c == '\t') {
            if (lastWasSpace)
                continue;
            c = ' ';
        }
        lastWasSpace = c == ' ';
        // Room for references, which come out shorter, and never half a character.
        if (copy.size() < kOptionCopyMax || (c & 0xC0) == 0x80)
            copy.push_back(static_cast<char>(c));
    }
    DecodeEntities(copy);
    copy.resize(Utf8WholePrefix(copy, static_cast<std::size_t>(kMaxOptionText)));
    while (!copy.empty() && copy.back() == ' ')
        copy.pop_back();
    if (!copy.empty() && model.m_curOption)
        model.m_curOption->text.assign(std::move(copy));
    return p;
}
