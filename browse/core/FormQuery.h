#pragma once
// What a form sends: the button a command names, and the query read from the
// form's controls, pair by pair ("name=value&name=value").

#include <string>

#include "document/core/HtmlForm.h"
#include "document/core/save/FormControlState.h"

class PageModel;

enum class FormButtonKind {
    None,    // no input of the page has this control
    Submit,
    Reset,
    Other,   // a check box or radio button: the control toggles itself
};

struct FormButton {
    FormButtonKind kind = FormButtonKind::None;
    HtmlForm* form = nullptr;
};

// The input whose control has the id `commandId`, forms and inputs in order.
FormButton FindFormButton(PageModel& page, int commandId);

// The query of `form`: the pairs of its selects, then of its text areas, then
// of its inputs (hidden ones in their place), each name and value encoded,
// joined by "&". Reading the controls refreshes the records' current values
// (`curSelected`, `curText`, `curChecked`, `curValue`).
std::string BuildFormQuery(HtmlForm& form, const FormControlState& controls);
