#pragma once
// The parsed page: singly linked lists of records in document order, each
// with a head and a tail. The model owns every record (they live in its
// stores, at fixed addresses until ClearPage), so nothing can leak and a page
// of any size is freed without recursion.
//
// Walk a list from its head along `next`:
//   for (HtmlElement* e = model.m_firstElement; e; e = e->next) ...

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/HtmlElement.h"
#include "document/core/HtmlForm.h"
#include "document/core/RecordStore.h"
#include "document/core/TextStore.h"

constexpr int kTitleCapacity = 256;       // the title holds at most 255 characters
constexpr int kParsedTitleMax = 254;      // the parser keeps at most 254 of them
constexpr int kAttrValueCapacity = 512;   // an attribute value holds at most 511
constexpr int kTagTextMax = 511;          // characters kept of one tag

class PageModel {
public:
    PageModel() = default;
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;

    // Heads and tails. While parsing the tails are the last records appended;
    // the input, text-area and select heads are those of the current form,
    // the option head that of the current select. Afterwards readers may use
    // the tails as walk cursors.
    HtmlElement* m_firstElement = nullptr;
    HtmlElement* m_curElement = nullptr;
    HtmlAnchor* m_firstAnchor = nullptr;
    HtmlAnchor* m_curAnchor = nullptr;
    HtmlImage* m_firstImage = nullptr;
    HtmlImage* m_curImage = nullptr;
    HtmlForm* m_firstForm = nullptr;
    HtmlForm* m_curForm = nullptr;
    HtmlInput* m_firstInput = nullptr;
    HtmlInput* m_curInput = nullptr;
    HtmlTextArea* m_firstTextArea = nullptr;
    HtmlTextArea* m_curTextArea = nullptr;
    HtmlSelect* m_firstSelect = nullptr;
    HtmlSelect* m_curSelect = nullptr;
    HtmlOption* m_firstOption = nullptr;
    HtmlOption* m_curOption = nullptr;

    std::string m_title;       // at most 255 characters; use SetTitle
    std::string m_attrValue;   // the attribute reader's scratch value, at most 511
    // The parser's scratch texts (a tag's text, the text after its name, a
    // text run), kept so that their room is made once per model.
    std::string m_tagText;
    std::string m_tagRest;
    std::string m_run;

    // Parse modes, cleared at the start of every parse.
    std::int16_t m_inTitle = 0;
    std::int16_t m_inPlainText = 0;
    std::int16_t m_inPre = 0;
    std::int16_t m_inTextArea = 0;
    std::int16_t m_inSelect = 0;
    // Between <head> and the first thing that belongs in the body: white
    // space there is not page text.
    std::int16_t m_inHead = 0;
    // The last text or picture placed ended with white space (or there was none yet).
    bool m_whiteBeforeNextRun = true;

    // The encoding the page was read in ("UTF-8", "windows-1252", "KOI8-R", ...);
    // every string of the model is UTF-8.
    std::string m_encoding;

    // Receives the parser's diagnostics; silent when unset.
    std::function<void(std::string_view)> onParseError;

    // Frees every record and string, and nulls all heads and tails. Harmless
    // on an empty model. The title and the modes are left alone.
    void ClearPage();

    void SetTitle(std::string_view title);

    // Appending (the parser's side). Each new record is linked after its
    // list's tail and becomes the tail; the returned reference stays valid
    // until ClearPage.
    HtmlElement& AppendElement(ElementType type, bool isStart);
    HtmlAnchor& AppendAnchor();
    HtmlImage& AppendImage();
    HtmlForm& AppendForm();                // also becomes the current form
    HtmlInput& AppendInput(HtmlForm& form);
    HtmlTextArea& AppendTextArea(HtmlForm& form);
    HtmlSelect& AppendSelect(HtmlForm& form);   // also the current select
    HtmlOption& AppendOption(HtmlSelect& select);

    // A text for a record, kept in the model's text store: it is freed with
    // the page, in blocks.
    HtmlString KeepText(std::string_view text) { return m_texts.Keep(text); }
    // The same, null for an empty text: the parser keeps no empty attribute values.
    HtmlString KeepTextOrNull(std::string_view text) { return text.empty() ? HtmlString() : m_texts.Keep(text); }

    // Sizes the stores' first blocks for a page of `bytes` bytes.
    void ExpectPageOf(std::size_t bytes) { m_texts.ExpectPageOf(bytes); }

    std::size_t ElementCount() const { return m_elements.size(); }

    // The colours of the page's font elements, numbered from 1 (an element
    // keeps only the number). A page of more than 255 colours reuses the last.
    std::uint8_t AddFontColour(std::uint32_t colour);
    std::uint32_t FontColour(std::uint8_t number) const
    {
        return number == 0 || number > m_fontColours.size() ? 0 : m_fontColours[number - 1u];
    }

private:
    TextStore m_texts;
    RecordStore<HtmlElement> m_elements;
    RecordStore<HtmlAnchor> m_anchors;
    RecordStore<HtmlImage> m_images;
    RecordStore<HtmlForm> m_forms;
    RecordStore<HtmlInput> m_inputs;
    RecordStore<HtmlTextArea> m_textAreas;
    RecordStore<HtmlSelect> m_selects;
    RecordStore<HtmlOption> m_options;
    std::vector<std::uint32_t> m_fontColours;
};

// Inline: the parser appends an element for every tag and text run.
inline HtmlElement& PageModel::AppendElement(ElementType type, bool isStart)
{
    HtmlElement& element = m_elements.emplace_back();
    element.type = type;
    element.isStart = isStart ? 1 : 0;
    if (m_curElement)
        m_curElement->next = &element;
    else
        m_firstElement = &element;
    m_curElement = &element;
    return element;
}
