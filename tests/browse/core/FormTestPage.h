#pragma once
// A page parsed from HTML, with the control ids the page view would give its
// form records, and a table of what the controls hold.

#include <map>
#include <memory>
#include <string>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/FormControlState.h"

class ControlTable final : public FormControlState {
public:
    std::string ControlText(int id) const override
    {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    bool IsChecked(int id) const override { return checked.count(id) && checked.at(id); }
    int SelectedIndex(int id) const override
    {
        auto it = selected.find(id);
        return it == selected.end() ? -1 : it->second;
    }

    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    std::map<int, int> selected;
};

// Parses `html` and numbers the controls as the page view does: lists from
// 10205, text areas and fields from 10000, buttons from 10080, form by form.
inline std::unique_ptr<PageModel> FormPage(const std::string& html)
{
    auto page = std::make_unique<PageModel>();
    ParsePage(*page, html.data(), html.size());
    int edits = 10000, buttons = 10080, lists = 10205;
    for (HtmlForm* form = page->m_firstForm; form; form = form->next) {
        for (HtmlSelect* s = form->firstSelect; s; s = s->next)
            s->controlId = static_cast<std::int16_t>(lists++);
        for (HtmlTextArea* a = form->firstTextArea; a; a = a->next)
            a->controlId = static_cast<std::int16_t>(edits++);
        for (HtmlInput* i = form->firstInput; i; i = i->next) {
            switch (i->type) {
            case INPUT_TEXT: case INPUT_INT: case INPUT_FLOAT: case INPUT_DATE: case INPUT_URL:
                i->controlId = static_cast<std::int16_t>(edits++);
                break;
            case INPUT_CHECKBOX: case INPUT_RADIO: case INPUT_SUBMIT: case INPUT_RESET:
                i->controlId = static_cast<std::int16_t>(buttons++);
                break;
            default:
                break;
            }
        }
    }
    return page;
}
