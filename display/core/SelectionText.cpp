// The selection through the plain-text writer.
#include "display/core/SelectionText.h"

#include <sstream>

#include "document/core/save/AsciiWriter.h"

// Maps the selection to source places, has the writer stream that span of the model, and shortens
// the line ends of the result.
std::string SelectedText(PageModel& model, const PlacedText& text, const TextSelection& selection,
                         const FormControlState& controls)
{
    const auto sources = selection.Sources(text);
    if (!sources) return {};
    const auto& [begin, end] = *sources;
    std::ostringstream out;
    WriteSpanAsText(model, ElementSpan{begin.element, begin.offset, end.element, end.offset}, controls, out);
    const std::string written = out.str();
    std::string lines;
    lines.reserve(written.size());
    // Only a "\r" directly before "\n" is dropped: "a\r\nb" becomes "a\nb", while a lone "\r"
    // stays.
    for (std::size_t i = 0; i < written.size(); ++i)
        if (!(written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n')) lines.push_back(written[i]);
    return lines;
}
