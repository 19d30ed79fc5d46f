#pragma once
// What the robustness test and the save fuzzer both feed the writers: the
// control ids a page view would hand out, and the page as the copy reads it.

#include <cstdint>
#include <string>
#include <string_view>

#include "document/core/PageModel.h"

// Every form control of the page gets an id of its own, from 1 up, as the page
// view numbers its child windows (ids stop short of the 16-bit limit).
inline void NumberFormControls(PageModel& model)
{
    std::int16_t id = 1;
    for (HtmlElement* e = model.m_firstElement; e && id < INT16_MAX - 3; e = e->next) {
        if (e->input())
            e->input()->controlId = id++;
        if (e->textArea())
            e->textArea()->controlId = id++;
        if (e->select())
            e->select()->controlId = id++;
    }
}

// The copy reads "\r\n" line ends as "\n".
inline std::string WithoutCarriageReturnsBeforeLineFeeds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}
