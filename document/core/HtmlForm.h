#pragma once
// Form records of the page model. A form owns (through the PageModel) its
// inputs, text areas and selects; a select owns its options. Pointers are
// non-owning list links, null at the end.

#include <cstdint>
#include <string_view>

#include "document/core/HtmlCodes.h"
#include "document/core/HtmlString.h"

struct HtmlInput;
struct HtmlTextArea;
struct HtmlSelect;
struct HtmlOption;

struct HtmlForm {
    HtmlString action;                    // never null: a form without action is not created
    std::int16_t method = METHOD_GET;
    HtmlInput* firstInput = nullptr;
    HtmlTextArea* firstTextArea = nullptr;
    HtmlSelect* firstSelect = nullptr;
    HtmlForm* next = nullptr;
};

struct HtmlInput : PlacedBox {
    HtmlString name;
    std::int16_t type = INPUT_TEXT;
    std::int16_t size = 20;          // 1..511: field width and capacity of value/curValue
    std::int16_t maxLength = 9999;   // stored only
    HtmlString value;                // at most `size` characters (buffer of size+1)
    std::int16_t checked = 0;
    HtmlString curValue;             // at most `size` characters; use SetCurValue
    std::int16_t curChecked = 0;
    std::int16_t disabled = 0;
    std::int16_t error = 0;
    HtmlString src;
    std::int16_t align = ALIGN_BOTTOM;
    HtmlForm* form = nullptr;
    HtmlInput* next = nullptr;
    std::int16_t controlId = kNoControl;
};

struct HtmlTextArea : PlacedBox {
    HtmlString name;
    HtmlString text;      // initial text, at most TextAreaCapacity() characters
    HtmlString curText;   // the control's text when read back; use SetCurText
    std::int16_t rows = 5;    // at least 1
    std::int16_t cols = 40;   // at least 1
    HtmlForm* form = nullptr;
    HtmlTextArea* next = nullptr;
    std::int16_t controlId = kNoControl;
};

struct HtmlSelect : PlacedBox {
    HtmlString name;
    HtmlOption* firstOption = nullptr;
    std::int16_t multiple = 0;   // stored only: the control is a single-selection list
    std::int16_t size = 5;       // stored only
    HtmlForm* form = nullptr;
    HtmlSelect* next = nullptr;
    std::int16_t controlId = kNoControl;
};

struct HtmlOption {
    HtmlString value;
    HtmlString text;               // the last run of text after the option tag, at most 127
    std::int16_t selected = 0;
    std::int16_t curSelected = 0;
    HtmlOption* next = nullptr;
    HtmlSelect* select = nullptr;
};

// Capacities of the value buffers, in characters (the buffers hold one more
// byte for the terminator). Text that would not fit is cut, never overflowed.
constexpr int kMaxOptionText = 127;
inline int InputValueCapacity(const HtmlInput& input) { return input.size < 1 ? 1 : input.size; }
// (cols + 2) x rows bytes, less the terminator; wide enough for 32767 x 32767.
inline std::int64_t TextAreaCapacity(const HtmlTextArea& area)
{
    const std::int64_t rows = area.rows < 1 ? 1 : area.rows;
    const std::int64_t cols = area.cols < 1 ? 1 : area.cols;
    return (cols + 2) * rows - 1;
}

// What the forms code writes back from a control, cut to the record's capacity.
void SetCurValue(HtmlInput& input, std::string_view text);
void SetCurText(HtmlTextArea& area, std::string_view text);
// Appends to the initial text, dropping what does not fit.
void AppendTextAreaText(HtmlTextArea& area, std::string_view text);
