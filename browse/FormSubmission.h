#pragma once
// The page's form buttons: a command from a submit button sends its form to
// the form's action through the host program and shows the answer like a
// followed link; a reset button puts the form's controls back to the page's
// values. Check boxes and radio buttons toggle themselves.

#include "retrieval/RetrievalContext.h"

class CPagoraView;
class PageFormControls;
struct HtmlForm;

// Binds the view's button commands (10080 onwards) to OnFormButton, and the
// page's buttons to those commands.
void BindFormButtons(CPagoraView& view, const RetrievalContext& retrieval);

// A command of the button range: only ids of buttons the view has made count.
void OnFormButton(const RetrievalContext& retrieval, CPagoraView& view, int commandId);

void ResetForm(PageFormControls& controls, const HtmlForm& form);
void SubmitForm(const RetrievalContext& retrieval, CPagoraView& view, HtmlForm& form);
