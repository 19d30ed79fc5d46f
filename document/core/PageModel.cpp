#include "document/core/PageModel.h"

#include <algorithm>

namespace {

// Links `record` after `tail` (or makes it the head) and makes it the tail.
template <typename Record>
void Link(Record*& head, Record*& tail, Record& record)
{
    if (tail)
        tail->next = &record;
    else
        head = &record;
    tail = &record;
}

// Creates a record of an owner's list (a form's inputs, a select's options)
// and makes it the last one created. Records are created for the current
// owner only, so the last one created is normally the owner's tail; otherwise
// the tail is found by walking. `modelHead` follows the owner's head.
template <typename Record, typename Owner>
Record& AppendMember(RecordStore<Record>& store, Owner& owner, Owner* Record::*ownerOf,
                     Record*& ownerHead, Record*& lastCreated, Record*& modelHead)
{
    Record& record = store.emplace_back();
    record.*ownerOf = &owner;
    if (!ownerHead) {
        ownerHead = &record;
    } else {
        Record* tail = lastCreated && lastCreated->*ownerOf == &owner ? lastCreated : ownerHead;
        while (tail->next)
            tail = tail->next;
        tail->next = &record;
    }
    lastCreated = &record;
    modelHead = ownerHead;
    return record;
}

std::string_view CutTo(std::string_view text, std::int64_t capacity)
{
    if (capacity < 0)
        capacity = 0;
    return text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(capacity, text.size())));
}

} // namespace

void PageModel::ClearPage()
{
    // Releasing the stores drops every string and bitmap reference at once;
    // a page of millions of elements is freed without walking recursively.
    m_elements.Clear();
    m_texts.Clear();
    m_anchors.Clear();
    m_images.Clear();
    m_forms.Clear();
    m_inputs.Clear();
    m_textAreas.Clear();
    m_selects.Clear();
    m_options.Clear();
    m_fontColours.clear();
    m_firstElement = m_curElement = nullptr;
    m_firstAnchor = m_curAnchor = nullptr;
    m_firstImage = m_curImage = nullptr;
    m_firstForm = m_curForm = nullptr;
    m_firstInput = m_curInput = nullptr;
    m_firstTextArea = m_curTextArea = nullptr;
    m_firstSelect = m_curSelect = nullptr;
    m_firstOption = m_curOption = nullptr;
}

std::uint8_t PageModel::AddFontColour(std::uint32_t colour)
{
    if (colour == 0)
        return 0;
    for (std::size_t i = m_fontColours.size(); i > 0 && i + 8 > m_fontColours.size(); --i)
        if (m_fontColours[i - 1] == colour)
            return static_cast<std::uint8_t>(i);  // the same colour again, as pages have it
    if (m_fontColours.size() < 255)
        m_fontColours.push_back(colour);
    else
        m_fontColours.back() = colour;
    return static_cast<std::uint8_t>(m_fontColours.size());
}

void PageModel::SetTitle(std::string_view title)
{
    m_title.assign(CutTo(title, kTitleCapacity - 1));
}

HtmlAnchor& PageModel::AppendAnchor()
{
    HtmlAnchor& anchor = m_anchors.emplace_back();
    Link(m_firstAnchor, m_curAnchor, anchor);
    return anchor;
}

HtmlImage& PageModel::AppendImage()
{
    HtmlImage& image = m_images.emplace_back();
    Link(m_firstImage, m_curImage, image);
    return image;
}

HtmlForm& PageModel::AppendForm()
{
    HtmlForm& form = m_forms.emplace_back();
    Link(m_firstForm, m_curForm, form);
    // A new form starts empty lists; the tails keep naming the last records
    // created, which the text-area and option text still go to.
    m_firstInput = nullptr;
    m_firstTextArea = nullptr;
    m_firstSelect = nullptr;
    return form;
}

HtmlInput& PageModel::AppendInput(HtmlForm& form)
{
    return AppendMember(m_inputs, form, &HtmlInput::form, form.firstInput, m_curInput, m_firstInput);
}

HtmlTextArea& PageModel::AppendTextArea(HtmlForm& form)
{
    return AppendMember(m_textAreas, form, &HtmlTextArea::form, form.firstTextArea, m_curTextArea,
                        m_firstTextArea);
}

HtmlSelect& PageModel::AppendSelect(HtmlForm& form)
{
    HtmlSelect& select =
        AppendMember(m_selects, form, &HtmlSelect::form, form.firstSelect, m_curSelect, m_firstSelect);
    // The new select has no options yet: text before its first option is dropped.
    m_firstOption = nullptr;
    m_curOption = nullptr;
    return select;
}

HtmlOption& PageModel::AppendOption(HtmlSelect& select)
{
    return AppendMember(m_options, select, &HtmlOption::select, select.firstOption, m_curOption,
                        m_firstOption);
}

void SetCurValue(HtmlInput& input, std::string_view text)
{
    input.curValue.assign(CutTo(text, InputValueCapacity(input)));
}

void SetCurText(HtmlTextArea& area, std::string_view text)
{
    area.curText.assign(CutTo(text, TextAreaCapacity(area)));
}

void AppendTextAreaText(HtmlTextArea& area, std::string_view text)
{
    const std::int64_t room = TextAreaCapacity(area) - static_cast<std::int64_t>(area.text.size());
    area.text.append(CutTo(text, room));
}
