#pragma once
// The HTML tokenizer and parser: one forward scan that fills a PageModel.
// It never rejects a page: unknown tags become ELEM_UNKNOWN, the rest text.

#include <cstddef>
#include <string_view>

class PageModel;

// Parses `length` bytes (a zero byte ends the page earlier) into `model`,
// which the caller has cleared. Returns 1 when the whole page was scanned,
// 0 when it was empty, began with a zero byte, or memory ran out (what was
// built so far stays in the model).
int ParsePage(PageModel& model, const char* bytes, std::size_t length);

// Routes a diagnostic to the model's silent hook.
void ReportParseError(PageModel& model, std::string_view text);

constexpr std::string_view kErrorMallocFailed = "*ERROR* malloc() failed !";
constexpr std::string_view kErrorFileEmpty = "*ERROR* File is empty !";
