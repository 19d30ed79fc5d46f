// Any bytes through the HTML parser. The parse must return; afterwards every
// list must end at its tail, every record must agree with its owner, and no
// value may exceed its buffer. Clearing twice must leave an empty model.

#include <cstdint>
#include <cstdlib>

#include "document/core/HtmlParser.h"
#include "document/core/PageEncoding.h"
#include "document/core/PageModel.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

template <typename Record>
const Record* LastOf(const Record* head)
{
    const Record* last = nullptr;
    for (; head; head = head->next)
        last = head;
    return last;
}

void CheckForms(const PageModel& model)
{
    for (const HtmlForm* form = model.m_firstForm; form; form = form->next) {
        Check(!form->action.isNull() && !form->action.empty());
        for (const HtmlInput* input = form->firstInput; input; input = input->next) {
            Check(input->form == form);
            Check(input->size >= 1 && input->size <= 511 && input->maxLength >= 1);
            Check(input->value.size() <= static_cast<std::size_t>(input->size));
            Check(input->curValue == input->value);
        }
        for (const HtmlTextArea* area = form->firstTextArea; area; area = area->next) {
            Check(area->form == form && area->rows >= 1 && area->cols >= 1);
            Check(static_cast<std::int64_t>(area->text.size()) <= TextAreaCapacity(*area));
        }
        for (const HtmlSelect* select = form->firstSelect; select; select = select->next) {
            Check(select->form == form);
            for (const HtmlOption* option = select->firstOption; option; option = option->next) {
                Check(option->select == select);
                Check(option->text.size() <= static_cast<std::size_t>(kMaxOptionText));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PageModel model;
    const int result = ParsePage(model, reinterpret_cast<const char*>(data), size);
    Check(result == 0 || result == 1);
    Check(LastOf(model.m_firstElement) == model.m_curElement);
    Check(LastOf(model.m_firstAnchor) == model.m_curAnchor);
    Check(LastOf(model.m_firstImage) == model.m_curImage);
    Check(LastOf(model.m_firstForm) == model.m_curForm);
    Check(model.m_title.size() <= static_cast<std::size_t>(kParsedTitleMax));
    // Whatever the page's encoding, the model holds UTF-8, never cut inside a character.
    Check(result == 0 || !model.m_encoding.empty());
    Check(IsValidUtf8Text(model.m_title));
    for (const HtmlElement* e = model.m_firstElement; e; e = e->next) {
        Check(e->type >= ELEM_UNKNOWN && e->type <= ELEM_ALIGN && e->type != 52);
        Check(e->text.size() <= static_cast<std::size_t>(kTagTextMax) || e->type == ELEM_TEXT);
        Check(IsValidUtf8Text(e->text.view()));
        Check(e->role >= ROLE_NONE && e->role <= ROLE_HIDDEN);
        Check(e->align >= LINE_ALIGN_NONE && e->align <= LINE_ALIGN_RIGHT);
        if (e->anchor()) {
            Check(e->anchor()->element == e && (e->anchor()->href || e->anchor()->name));
            Check(IsValidUtf8Text(e->anchor()->href.view()) && IsValidUtf8Text(e->anchor()->name.view()));
        }
        if (e->image()) {
            Check(!e->image()->src.empty() && !e->image()->alt.empty());
            Check(IsValidUtf8Text(e->image()->src.view()) && IsValidUtf8Text(e->image()->alt.view()));
        }
    }
    CheckForms(model);
    model.ClearPage();
    model.ClearPage();
    Check(model.m_firstElement == nullptr && model.ElementCount() == 0);
    return 0;
}
