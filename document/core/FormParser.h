#pragma once
// The form tags' handlers, called by the tag classifier with the tag text
// after the tag name. They build form records and attach them to the current
// form or select; tags outside a form (or options outside a select) build
// nothing.

#include <string>
#include <string_view>

class PageModel;
struct HtmlElement;

// Each reads the tag text after the name, which it may edit in place.
void ParseForm(PageModel& model, std::string& afterName);
void ParseInput(PageModel& model, HtmlElement& element, std::string& afterName);
void ParseTextArea(PageModel& model, HtmlElement& element, std::string& afterName);
void ParseSelect(PageModel& model, HtmlElement& element, std::string& afterName);
void ParseOption(PageModel& model, std::string& afterName);

// A decimal attribute value (leading blanks and a sign allowed, stopping at
// the first non-digit), or `fallback` when the value is empty; saturates
// instead of overflowing.
long ReadDecimal(std::string_view value, long fallback);

// ALIGN_TOP for a value beginning with "top", ALIGN_MIDDLE for "middle".
short AlignFromValue(std::string_view value);

// Clamping keeps every value buffer at least one character wide.
constexpr int kMaxInputSize = 511;    // an attribute value is never longer
constexpr int kMaxFieldNumber = 32767;
