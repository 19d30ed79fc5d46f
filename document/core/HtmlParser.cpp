#include "document/core/HtmlParser.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "document/core/FormParser.h"
#include "document/core/PageModel.h"
#include "document/core/TagHandlers.h"
#include "document/core/TextRuns.h"

namespace {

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
    std::string tagText(page.data + textStart,
                        std::min<std::size_t>(textEnd - textStart, kTagTextMax));

    HtmlElement& element = model.AppendElement(ELEM_UNKNOWN, !isEnd);
    ClassifyTag(model, element, std::move(tagText));
    return close ? textEnd + 1 : page.size;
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
    if (length == 0 || !bytes) {
        ReportParseError(model, kErrorFileEmpty);
        return 0;
    }
    // A zero byte ends the page.
    const void* zero = std::memchr(bytes, 0, length);
    const PageBytes page{bytes, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes)
                                     : length};
    if (page.size == 0)
        return 0;

    try {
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
