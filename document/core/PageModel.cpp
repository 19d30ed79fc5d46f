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

// Links a record into its owner's list and makes it the last one created.
// Records are created for the current owner only, so the last one created is
// normally the owner's tail; otherwise the tail is found by walking.
template <typename Record>
void LinkMember(Record*& ownerHead, Record*& lastCreated, bool lastIsOwnersTail, Record& record)
{
    if (!ownerHead) {
        ownerHead = &record;
    } else {
        Record* tail = lastIsOwnersTail ? lastCreated : ownerHead;
        while (tail->next)
            tail = tail->next;
        tail->next = &record;
    }
    lastCreated = &record;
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
    elements_ = {};
    anchors_ = {};
    images_ = {};
    forms_ = {};
    inputs_ = {};
    textAreas_ = {};
    selects_ = {};
    options_ = {};
    m_firstElement = m_curElement = nullptr;
    m_firstAnchor = m_curAnchor = nullptr;
    m_firstImage = m_curImage = nullptr;
    m_firstForm = m_curForm = nullptr;
    m_firstInput = m_curInput = nullptr;
    m_firstTextArea = m_curTextArea = nullptr;
    m_firstSelect = m_curSelect = nullptr;
    m_firstOption = m_curOption = nullptr;
}

void PageModel::SetTitle(std::string_view title)
{
    m_title.assign(CutTo(title, kTitleCapacity - 1));
}

HtmlElement& PageModel::AppendElement(ElementType type, bool isStart)
{
    HtmlElement& element = elements_.emplace_back();
    element.type = type;
    element.isStart = isStart ? 1 : 0;
    Link(m_firstElement, m_curElement, element);
    return element;
}

HtmlAnchor& PageModel::AppendAnchor()
{
    HtmlAnchor& anchor = anchors_.emplace_back();
    Link(m_firstAnchor, m_curAnchor, anchor);
    return anchor;
}

HtmlImage& PageModel::AppendImage()
{
    HtmlImage& image = images_.emplace_back();
    Link(m_firstImage, m_curImage, image);
    return image;
}

HtmlForm& PageModel::AppendForm()
{
    HtmlForm& form = forms_.emplace_back();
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
    HtmlInput& input = inputs_.emplace_back();
    input.form = &form;
    LinkMember(form.firstInput, m_curInput, m_curInput && m_curInput->form == &form, input);
    m_firstInput = form.firstInput;
    return input;
}

HtmlTextArea& PageModel::AppendTextArea(HtmlForm& form)
{
    HtmlTextArea& area = textAreas_.emplace_back();
    area.form = &form;
    LinkMember(form.firstTextArea, m_curTextArea, m_curTextArea && m_curTextArea->form == &form, area);
    m_firstTextArea = form.firstTextArea;
    return area;
}

HtmlSelect& PageModel::AppendSelect(HtmlForm& form)
{
    HtmlSelect& select = selects_.emplace_back();
    select.form = &form;
    LinkMember(form.firstSelect, m_curSelect, m_curSelect && m_curSelect->form == &form, select);
    m_firstSelect = form.firstSelect;
    // The new select has no options yet: text before its first option is dropped.
    m_firstOption = nullptr;
    m_curOption = nullptr;
    return select;
}

HtmlOption& PageModel::AppendOption(HtmlSelect& select)
{
    HtmlOption& option = options_.emplace_back();
    option.select = &select;
    LinkMember(select.firstOption, m_curOption, m_curOption && m_curOption->select == &select, option);
    m_firstOption = select.firstOption;
    return option;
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
