#include "browse/core/FormRequest.h"

#include "browse/core/AnswerNames.h"
#include "browse/core/LinkText.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

FormRequestPlan PlanFormRequest(const HtmlForm& form, const std::string& query, std::string_view pageAddress,
                                bool busy, std::uint16_t& counter)
{
    FormRequestPlan plan;
    const NormalizedAddress action = NormalizeAddress(AbsoluteLink(form.action.view(), pageAddress));
    if (IsLocalAddress(action.address)) {
        plan.end = FormRequestEnd::LocalAction;
        return plan;
    }
    if (busy) {
        plan.end = FormRequestEnd::Busy;
        return plan;
    }
    if (!action.accepted) {
        plan.end = FormRequestEnd::Refused;
        plan.refusal = action.refusal;
        return plan;
    }
    FormRequest& request = plan.request;
    request.action = action.address;
    if (form.method == METHOD_GET || query.empty())
        request.fetchAddress = query.empty() ? action.address : action.address + "?" + query;
    else
        request.postData = query;
    request.file = NextFormResultName(counter);
    return plan;
}
