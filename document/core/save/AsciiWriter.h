#pragma once
// Save as ASCII: a plain-text rendering of the page from its element list and
// the current state of its form controls. Lines end in "\r\n".

#include <ostream>
#include <string_view>

class FormControlState;
class PageModel;

// Writes the page's address, then the page. Reading the controls also updates
// the records: `curValue` and `curText` (cut to their capacities),
// `curChecked`, and each option's `curSelected`.
void WritePageAsText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                     std::ostream& out);

// A horizontal rule's line.
constexpr int kRuleWidth = 80;
