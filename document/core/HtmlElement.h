#pragma once
// Records of the page model: elements (tags and text runs, in document order),
// links and inline images. All records are owned by their PageModel; every
// pointer here (next, anchor, image, ...) is a non-owning link into its lists,
// null at the end or when there is no record.

#include <cstdint>
#include <memory>

#include "document/core/HtmlCodes.h"
#include "document/core/HtmlString.h"

class CPageDibFile;  // the loaded picture of an image (display room)

struct HtmlAnchor;
struct HtmlImage;
struct HtmlInput;
struct HtmlTextArea;
struct HtmlSelect;

// One token of the page: a start tag, an end tag or a run of text.
struct HtmlElement {
    ElementType type = ELEM_UNKNOWN;
    std::int16_t isStart = 0;   // 1 for start tags, comments and declarations
    ElementRole role = ROLE_NONE;       // tags of today (HtmlCodes.h)
    LineAlign align = LINE_ALIGN_NONE;  // align of p, headings, blocks; center
    // ELEM_TEXT, ELEM_IMG: the source has no white space between the text or
    // picture before this one and this one, so they are drawn joined.
    std::int8_t joinsPrevious = 0;
    // ELEM_FONT: its color attribute, as a number of the model's colour
    // table (PageModel::FontColour); 0 when it has none.
    std::uint8_t fontColour = 0;
    HtmlString text;            // ELEM_TEXT: the run; ELEM_FONT: size; ELEM_UNKNOWN: tag text

    // Layout checkpoint, rewritten by every full layout pass.
    std::int16_t layoutX = 0;       // pen x at the element's start (window)
    std::int16_t layoutIndent = 0;  // indentation in force at the element's start
    std::int32_t layoutLineTop = 0; // top of the current line (document y)
    std::int32_t layoutY = 0;       // pen y at the element's start (document y)
    std::int32_t layoutYEnd = 0;    // pen y after the element (document y)

    HtmlElement* next = nullptr;

    // The record the element stands for, of the kind its type says; null
    // for every other type and when there is none:
    HtmlAnchor* anchor() const { return Record<HtmlAnchor>(ELEM_A); }        // start tag with href or name
    HtmlImage* image() const { return Record<HtmlImage>(ELEM_IMG); }         // with a source
    HtmlInput* input() const { return Record<HtmlInput>(ELEM_INPUT); }       // inside a form
    HtmlTextArea* textArea() const { return Record<HtmlTextArea>(ELEM_TEXTAREA); }  // start tag inside a form
    HtmlSelect* select() const { return Record<HtmlSelect>(ELEM_SELECT); }   // start tag inside a form
    // Setting one replaces any other: an element stands for one record, of
    // the kind its type says (the parser sets the type first).
    void SetAnchor(HtmlAnchor* anchor) { m_record = anchor; }
    void SetImage(HtmlImage* image) { m_record = image; }
    void SetInput(HtmlInput* input) { m_record = input; }
    void SetTextArea(HtmlTextArea* area) { m_record = area; }
    void SetSelect(HtmlSelect* select) { m_record = select; }

private:
    template <typename Kind>
    Kind* Record(ElementType kindType) const
    {
        return type == kindType ? static_cast<Kind*>(m_record) : nullptr;
    }
    void* m_record = nullptr;
};

// A link or a link target.
struct HtmlAnchor : PlacedBox {
    HtmlString href;   // up to its first '#'; null when absent or empty
    HtmlString name;   // "#fragment" when href had one, else the name attribute
    std::int16_t twoLines = 0;        // the link ends on a later line than it starts
    HtmlElement* element = nullptr;   // the anchor's start element
    HtmlAnchor* next = nullptr;
};

// An inline image.
struct HtmlImage {
    HtmlString src;        // as written
    HtmlString localFile;  // set by the image loaders once the file is known
    HtmlString alt;        // a single space when the tag has none
    std::int16_t align = ALIGN_BOTTOM;
    std::int16_t width = 0;   // layout
    std::int16_t height = 0;  // layout
    std::int32_t x = 0;       // layout, window coordinates
    std::int32_t y = 0;
    std::int16_t isMap = 0;
    // 1 when the inline image run left the picture on the host because it is
    // larger than the user's limit (its alternative text then says so).
    std::int16_t skippedTooLarge = 0;
    // The loaded picture; bitmaps are reference counted, and the record's
    // reference goes when the page is cleared.
    std::shared_ptr<CPageDibFile> bitmap;
    HtmlImage* next = nullptr;
};
