#include "document/core/HtmlParser.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "document/core/FormParser.h"
#include "document/core/PageEncoding.h"
#include "document/core/PageModel.h"
#include "document/core/TagHandlers.h"
#include "document/core/TagsOfToday.h"
#include "document/core/TextRuns.h"

namespace {

// After the start tag of a script, a style sheet, a template or a picture in
// SVG or MathML: its content is not page text, so the scan goes on at the end
// tag (which is read as a tag). A self-closed svg or math has no content.
std::size_t SkipHiddenContent(const HtmlElement& start, const PageBytes& page, std::size_t p)
{
    const std::string_view tagText = start.text.view();
    const std::string name = [&] {
        std::string n(TagNameOf(tagText));
        for (char& c : n)
            c = AsciiLower(c);
        return n;
    }();
    const bool selfClosed = !tagText.empty() && tagText.back() == '/';
    if (selfClosed && (name == "svg" || name == "math"))
        return p;
    return EndOfHiddenContent(page, p, name);
}

// Reads the tag at `p` (a tag start) into a new element; returns the position
// after its '>', or the end of the page when it is not closed.
std::size_t ReadTag(PageModel& model, const PageBytes& page, std::size_t p)
{
    const bool isEnd = page.At(p + 1) == '/';
    // Kept within the page even for a caller that did not test for a tag start.
    const std::size_t textStart = std::min(p + (isEnd ? 2 : 1), page.size);
    const void* close = std::memchr(page.data + textStart, '>', page.size - textStart);
    const std::size_t textEnd =
        close ? static_cast<std::size_t>(static_cast<const char*>(close) - page.data) : page.size;
    const std::string_view whole(page.data + textStart, textEnd - textStart);
    std::string& tagText = model.m_tagText;
    tagText.assign(whole.substr(0, Utf8WholePrefix(whole, kTagTextMax)));

    HtmlElement& element = model.AppendElement(ELEM_UNKNOWN, !isEnd);
    ClassifyTag(model, element, tagText);
    const std::size_t next = close ? textEnd + 1 : page.size;
    return element.role == ROLE_HIDDEN && !isEnd ? SkipHiddenContent(element, page, next) : next;
}

std::size_t ReadText(PageModel& model, const PageBytes& page, std::size_t p)
{
    if (model.m_inPlainText)
        return ReadPlainText(model, page, p);
    if (model.m_inTextArea)
        return ReadTextAreaText(model, page, p);
    if (model.m_inSelect)
        return ReadOptionText(model, page, p);
    if (model.m_inPre)
        return ReadPreformattedText(model, page, p);
    return ReadOrdinaryText(model, page, p);
}

// The page as UTF-8. A zero byte ends the page: UTF-16 (known by its byte
// order mark) holds zeros in its bytes, so it is read whole and cut after.
PageText ReadPageText(std::string_view bytes)
{
    const bool utf16 = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
    if (!utf16)
        bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    return DecodePageText(bytes);
}

} // namespace

void ReportParseError(PageModel& model, std::string_view text)
{
    if (model.onParseError)
        model.onParseError(text);
}

int ParsePage(PageModel& model, const char* bytes, std::size_t length)
{
    model.m_title.clear();
    model.m_inTitle = model.m_inPlainText = model.m_inPre = 0;
    model.m_inTextArea = model.m_inSelect = 0;
    model.m_inHead = 0;
    model.m_whiteBeforeNextRun = true;
    model.m_encoding.clear();
    if (length == 0 || !bytes) {
        ReportParseError(model, kErrorFileEmpty);
        return 0;
    }
    PageText text;
    try {
        text = ReadPageText(std::string_view(bytes, length));
    } catch (const std::bad_alloc&) {
        ReportParseError(model, kErrorMallocFailed);
        return 0;
    }
    model.m_encoding = text.encoding;
    std::string_view utf8 = text.Text();
    if (text.encoding.rfind("UTF-16", 0) == 0)
        utf8 = utf8.substr(0, std::min(utf8.find('\0'), utf8.size()));  // a zero ends the page
    const PageBytes page{utf8.data(), utf8.size()};
    if (page.size == 0)
        return 0;

    try {
        model.ExpectPageOf(page.size);
        std::size_t p = 0;
        while (p < page.size) {
            p = page.IsTagStart(p) ? ReadTag(model, page, p) : ReadText(model, page, p);
        }
    } catch (const std::bad_alloc&) {
        // What was built so far stays in the model and is shown.
        ReportParseError(model, kErrorMallocFailed);
        return 0;
    } catch (const std::length_error&) {
        ReportParseError(model, kErrorMallocFailed);
        return 0;
    }
    return 1;
}
