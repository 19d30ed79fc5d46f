#include "browse/FormSubmission.h"

#include <QString>

#include "browse/DispatchFile.h"
#include "browse/core/FormQuery.h"
#include "browse/core/FormRequest.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "framework/MessageBox.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/RemoteFetch.h"

namespace {

bool InRange(int id, int first, int count) { return id >= first && id < first + count; }

// Sends the request; true when its answer has arrived.
bool SendFormRequest(const RetrievalContext& retrieval, const FormRequest& request)
{
    const RetrievalScope scope(retrieval.session);
    const std::string progress = "Downloading HTML file: " + request.action + " ... ";
    if (request.IsPost())
        return PostIntoCache(retrieval, request.action, request.file, request.postData, progress) == 1;
    // An answer file left from an earlier run is replaced only by a whole new one.
    return FetchCacheFile(retrieval, request.fetchAddress, request.file, progress, StoppedArrival::Keep) == 1;
}

} // namespace

void BindFormButtons(CPagoraView& view, const RetrievalContext& retrieval)
{
    for (int id = kFirstButtonId; id < kFirstButtonId + kMaxButtons; ++id)
        view.OnCommand(id, [&view, retrieval, id] { OnFormButton(retrieval, view, id); });
    QObject::connect(&view, &CPagoraView::formButtonClicked, &view, [&view](int id) { view.HandleCommand(id); });
}

void OnFormButton(const RetrievalContext& retrieval, CPagoraView& view, int commandId)
{
    CPagoraDoc* doc = view.PageDocument();
    if (!doc || !InRange(commandId, kFirstButtonId, view.Layout().m_buttonCount))
        return;
    const FormButton button = FindFormButton(doc->Page(), commandId);
    if (button.kind == FormButtonKind::Submit)
        SubmitForm(retrieval, view, *button.form);
    else if (button.kind == FormButtonKind::Reset)
        ResetForm(view.Forms(), *button.form);
}

void ResetForm(PageFormControls& controls, const HtmlForm& form)
{
    for (const HtmlSelect* select = form.firstSelect; select; select = select->next) {
        if (!InRange(select->controlId, kFirstListId, kMaxLists))
            continue;
        int position = 0;
        for (const HtmlOption* option = select->firstOption; option; option = option->next, ++position)
            if (option->selected == 1)
                controls.SelectItem(select->controlId, position);
    }
    for (const HtmlTextArea* area = form.firstTextArea; area; area = area->next)
        if (InRange(area->controlId, kFirstEditId, kMaxEdits))
            controls.SetControlText(area->controlId, area->text.view());
    for (const HtmlInput* input = form.firstInput; input; input = input->next) {
        if (!InRange(input->controlId, kFirstEditId, kMaxEdits + kMaxButtons))
            continue;
        switch (input->type) {
        case INPUT_CHECKBOX:
        case INPUT_RADIO: controls.SetChecked(input->controlId, input->checked == 1); break;
        case INPUT_TEXT:
        case INPUT_INT:
        case INPUT_FLOAT:
        case INPUT_DATE:
        case INPUT_URL: controls.SetControlText(input->controlId, input->value.view()); break;
        default: break;  // submit and reset keep their labels
        }
    }
}

void SubmitForm(const RetrievalContext& retrieval, CPagoraView& view, HtmlForm& form)
{
    SessionState& session = retrieval.session;
    const std::string query = BuildFormQuery(form, view.Forms());
    const FormRequestPlan plan =
        PlanFormRequest(form, query, session.currentAddress, session.busy, session.formResultCounter);
    switch (plan.end) {
    case FormRequestEnd::LocalAction:
    case FormRequestEnd::Busy: return;
    case FormRequestEnd::Refused: FwMessageBox(QString::fromStdString(plan.refusal)); return;
    case FormRequestEnd::Send: break;
    }
    // The view and the form may be gone once the answer is shown (the page closes).
    if (SendFormRequest(retrieval, plan.request))
        DispatchFormAnswer(retrieval, plan.request.file, plan.request.action);
}
