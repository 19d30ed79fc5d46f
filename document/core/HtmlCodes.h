#pragma once
// The type codes of the page model. The numbers are part of the model: the
// layout, the save writers and the tests use them as written here.

#include <cstdint>

enum ElementType : std::int16_t {
    ELEM_UNKNOWN = 0,     // any other tag, comments and declarations (text = tag text)
    ELEM_EMPTY = 1,       // a tag whose text is empty
    ELEM_HTML = 2,
    ELEM_TITLE = 3,
    ELEM_HEAD = 4,
    ELEM_BODY = 5,
    ELEM_LINK = 6,
    ELEM_H1 = 7,
    ELEM_H2 = 8,
    ELEM_H3 = 9,
    ELEM_H4 = 10,
    ELEM_H5 = 11,
    ELEM_H6 = 12,
    ELEM_A = 13,          // anchor
    ELEM_P = 14,
    ELEM_CENTER = 15,
    ELEM_ADDRESS = 16,
    ELEM_XMP = 17,
    ELEM_UL = 18,
    ELEM_OL = 19,
    ELEM_LI = 20,
    ELEM_DL = 21,
    ELEM_DT = 22,
    ELEM_DD = 23,
    ELEM_PRE = 24,
    ELEM_PLAINTEXT = 25,
    ELEM_LISTING = 26,
    ELEM_ISINDEX = 27,
    ELEM_MENU = 28,
    ELEM_DIR = 29,
    ELEM_IMG = 30,        // image
    ELEM_FONT = 31,       // text = the size attribute as written
    ELEM_TT = 32,
    ELEM_B = 33,
    ELEM_I = 34,
    ELEM_EM = 35,
    ELEM_STRONG = 36,
    ELEM_CODE = 37,
    ELEM_SAMP = 38,
    ELEM_KBD = 39,
    ELEM_VAR = 40,
    ELEM_CITE = 41,
    ELEM_BLOCKQUOTE = 42,
    ELEM_STRIKE = 43,
    ELEM_INPUT = 44,      // input
    ELEM_FORM = 45,
    ELEM_HR = 46,
    ELEM_BR = 47,
    ELEM_BASE = 48,
    ELEM_SELECT = 49,     // select
    ELEM_OPTION = 50,
    ELEM_TEXTAREA = 51,   // textArea
    // 52 is never produced.
    ELEM_TEXT = 53,       // a run of text between tags (text = the run)
    ELEM_ALIGN = 54,
};

// What a tag of today's pages is for, beside its type code: most of these
// tags are ELEM_UNKNOWN to the tag matcher, and keep that code and their tag
// text, so that what reads the codes sees the element list it always saw.
enum ElementRole : std::int8_t {
    ROLE_NONE = 0,
    ROLE_BLOCK = 1,          // div, section, nav, ...: starts and ends a line
    ROLE_TABLE = 2,
    ROLE_TABLE_ROW = 3,
    ROLE_TABLE_CELL = 4,
    ROLE_TABLE_HEADER = 5,   // th: a cell in bold
    ROLE_TABLE_CAPTION = 6,
    ROLE_UNDERLINE = 7,      // u, ins
    ROLE_STRIKE_OUT = 8,     // s, strike, del
    ROLE_HIDDEN = 9,         // script, style, template, svg, math: the content is not text
};

// Where the lines of a block go (the align attribute, or center).
enum LineAlign : std::int8_t {
    LINE_ALIGN_NONE = 0,     // as the enclosing block has it
    LINE_ALIGN_LEFT = 1,
    LINE_ALIGN_CENTER = 2,
    LINE_ALIGN_RIGHT = 3,
};

// A colour as 0xRRGGBB with this bit set (a colour of 0 is none).
constexpr std::uint32_t kHasColour = 0x1000000;

enum InputType : std::int16_t {
    INPUT_TEXT = 0,       // also an absent or unknown type
    INPUT_INT = 1,
    INPUT_FLOAT = 2,
    INPUT_DATE = 3,
    INPUT_URL = 4,
    INPUT_CHECKBOX = 5,
    INPUT_RADIO = 6,
    INPUT_RANGE = 7,
    INPUT_IMAGE = 8,
    INPUT_SCRIBBLE = 9,
    INPUT_AUDIO = 10,
    INPUT_SUBMIT = 11,
    INPUT_RESET = 12,
    INPUT_HIDDEN = 13,
};

// Alignment of images and inputs (stored only).
enum HtmlAlign : std::int16_t {
    ALIGN_BOTTOM = 0,
    ALIGN_MIDDLE = 1,
    ALIGN_TOP = 2,
};

enum FormMethod : std::int16_t {
    METHOD_GET = 1,
    METHOD_POST = 2,
};

// The box of a record that the layout has never placed: no point can hit it.
constexpr std::int32_t kUnplacedLeft = 999;
constexpr std::int32_t kUnplacedTop = 999;
constexpr std::int32_t kUnplacedRight = 0;
constexpr std::int32_t kUnplacedBottom = 0;

// The box (left, top, right, bottom) that the layout writes into links and
// form controls, in window coordinates.
struct PlacedBox {
    std::int32_t left = kUnplacedLeft;
    std::int32_t top = kUnplacedTop;
    std::int32_t right = kUnplacedRight;
    std::int32_t bottom = kUnplacedBottom;
};

// Identifier of a form record that has no child window yet.
constexpr std::int16_t kNoControl = -1;
