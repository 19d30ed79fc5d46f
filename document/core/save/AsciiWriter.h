#pragma once
// Save as ASCII: a plain-text rendering of the page from its element list and
// the current state of its form controls. Lines end in "\r\n".

#include <cstddef>
#include <ostream>
#include <string_view>

class FormControlState;
class PageModel;
struct HtmlElement;

// Writes the page's address, then the page. Reading the controls also updates
// the records: `curValue` and `curText` (cut to their capacities),
// `curChecked`, and each option's `curSelected`.
void WritePageAsText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                     std::ostream& out);

// Part of the page, by the same rules, without the address: from byte
// `firstOffset` of the text of `first` to byte `lastOffset` of the text of
// `last` (offsets count only in text runs; any other element is whole).
struct ElementSpan {
    const HtmlElement* first = nullptr;
    std::size_t firstOffset = 0;
    const HtmlElement* last = nullptr;
    std::size_t lastOffset = 0;
};
void WriteSpanAsText(PageModel& model, const ElementSpan& span, const FormControlState& controls,
                     std::ostream& out);

// A horizontal rule's line.
constexpr int kRuleWidth = 80;
