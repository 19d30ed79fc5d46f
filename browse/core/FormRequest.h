#pragma once
// Where a submitted form goes: its action address, the answer file
// "post%d.htm", and how the query travels (in the address for GET or an
// empty query, as form data for POST).

#include <cstdint>
#include <string>
#include <string_view>

#include "document/core/HtmlForm.h"

struct FormRequest {
    std::string action;        // the normalised action address; the answer is shown under it
    std::string fetchAddress;  // what HostFetch gets (GET): the action, "?" and the query
    std::string postData;      // what HostPost gets (POST with data); empty for a GET
    std::string file;          // the answer's file in the cache directory

    bool IsPost() const { return !postData.empty(); }
};

enum class FormRequestEnd {
    Send,         // `request` is ready
    LocalAction,  // a "file:///" action: nothing is sent
    Busy,         // another transfer runs: nothing is sent
    Refused,      // the action address cannot be sent; `refusal` says why
};

struct FormRequestPlan {
    FormRequestEnd end = FormRequestEnd::Send;
    FormRequest request;
    std::string refusal;
};

// The request for `form` with `query`, on the page at `pageAddress`. Only a
// request that is sent takes a number from `counter`.
FormRequestPlan PlanFormRequest(const HtmlForm& form, const std::string& query, std::string_view pageAddress,
                                bool busy, std::uint16_t& counter);
