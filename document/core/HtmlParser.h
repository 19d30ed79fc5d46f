#pragma once
// The HTML tokenizer and parser: one forward scan that fills a PageModel.
// It never rejects a page: unknown tags become ELEM_UNKNOWN, the rest text.
//
// The files of the room's core:
//   HtmlCodes.h, HtmlString.h, HtmlElement.h, HtmlForm.h  the records and codes
//   PageModel      owns the records: lists with head and tail, append, clear
//   RecordStore.h  the model's record stores: records made and freed in blocks
//   TextStore.h    the model's texts, copied one after another into large blocks
//   HtmlParser     the main scan and tag reading (this file)
//   TagHandlers    tag classification; link, image and font tags; parse modes
//   TextRuns       text in ordinary, pre, plaintext, textarea and option mode
//   FormParser     form, input, textarea, select and option tags
//   HtmlLexical    tag-name matching, the attribute reader, entities
//   CharacterReferences  every named and numeric reference (data/named-references.txt)
//   PageEncoding   the page's encoding and its text in UTF-8 (iconv for the legacy ones)
//   TagsOfToday    tags found by their whole name, hidden content, align, colours
//   PageBytes.h    bounded reading of the page and the tag-start test
//   FilterClasses  character classes of the filtered edit control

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
