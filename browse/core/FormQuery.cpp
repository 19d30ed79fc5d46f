#include "browse/core/FormQuery.h"

#include <algorithm>

#include "browse/core/FormEncoding.h"
#include "document/core/PageModel.h"

namespace {

// The page view's control ids: edit fields and text areas, then buttons,
// then drop-down lists.
constexpr int kFirstEditId = 10000;
constexpr int kLastEditId = 10079;
constexpr int kLastButtonId = 10204;
constexpr int kFirstListId = 10205;
constexpr int kLastListId = 10229;

bool InRange(int id, int first, int last) { return id >= first && id <= last; }

bool IsTextField(std::int16_t type)
{
    return type == INPUT_TEXT || type == INPUT_INT || type == INPUT_FLOAT || type == INPUT_DATE || type == INPUT_URL;
}

std::string_view CutTo(std::string_view text, std::int64_t length)
{
    if (length < 0)
        length = 0;
    return text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(text.size()))));
}

class QueryWriter {
public:
    // A page's names are encoded like its values: a name reaches the host too.
    void Pair(std::string_view name, std::string_view value)
    {
        m_query += EncodeFormValue(name);
        m_query += '=';
        m_query += EncodeFormValue(value);
        m_query += '&';
    }

    std::string Finish()
    {
        if (!m_query.empty())
            m_query.pop_back();
        return std::move(m_query);
    }

private:
    std::string m_query;
};

void AddSelect(HtmlSelect& select, const FormControlState& controls, QueryWriter& query)
{
    const int selected = controls.SelectedIndex(select.controlId);
    int position = 0;
    for (HtmlOption* option = select.firstOption; option; option = option->next, ++position) {
        option->curSelected = position == selected ? 1 : 0;
        if (option->curSelected && !select.name.empty())
            query.Pair(select.name.view(), !option->value.empty() ? option->value.view() : option->text.view());
    }
}

void AddTextArea(HtmlTextArea& area, const FormControlState& controls, QueryWriter& query)
{
    const std::string text = controls.ControlText(area.controlId);
    if (text.empty() || area.name.empty())
        return;
    const std::int64_t rows = area.rows < 1 ? 1 : area.rows;
    const std::int64_t cols = area.cols < 1 ? 1 : area.cols;
    const std::string_view sent = CutTo(text, (cols + 2) * rows);
    SetCurText(area, sent);
    query.Pair(area.name.view(), sent);
}

void AddInput(HtmlInput& input, const FormControlState& controls, QueryWriter& query)
{
    if (!InRange(input.controlId, kFirstEditId, kLastButtonId)) {
        if (input.type == INPUT_HIDDEN && !input.name.empty() && !input.value.empty())
            query.Pair(input.name.view(), input.value.view());
        return;
    }
    if (input.type == INPUT_CHECKBOX || input.type == INPUT_RADIO) {
        input.curChecked = controls.IsChecked(input.controlId) ? 1 : 0;
        if (input.curChecked && !input.name.empty())
            query.Pair(input.name.view(), input.value.empty() ? std::string_view("on") : input.value.view());
        return;
    }
    if (!IsTextField(input.type))
        return;
    const std::string text = controls.ControlText(input.controlId);
    if (text.empty() || input.name.empty())
        return;
    SetCurValue(input, text);
    query.Pair(input.name.view(), input.curValue.view());
}

} // namespace

FormButton FindFormButton(PageModel& page, int commandId)
{
    for (HtmlForm* form = page.m_firstForm; form; form = form->next)
        for (HtmlInput* input = form->firstInput; input; input = input->next) {
            if (input->controlId != commandId)
                continue;
            switch (input->type) {
            case INPUT_SUBMIT: return {FormButtonKind::Submit, form};
            case INPUT_RESET: return {FormButtonKind::Reset, form};
            default: return {FormButtonKind::Other, form};
            }
        }
    return {};
}

std::string BuildFormQuery(HtmlForm& form, const FormControlState& controls)
{
    QueryWriter query;
    for (HtmlSelect* select = form.firstSelect; select; select = select->next)
        if (InRange(select->controlId, kFirstListId, kLastListId))
            AddSelect(*select, controls, query);
    for (HtmlTextArea* area = form.firstTextArea; area; area = area->next)
        if (InRange(area->controlId, kFirstEditId, kLastEditId))
            AddTextArea(*area, controls, query);
    for (HtmlInput* input = form.firstInput; input; input = input->next)
        AddInput(*input, controls, query);
    return query.Finish();
}
