#include "browse/core/LinkTitle.h"

#include "document/core/PageModel.h"

namespace {

constexpr std::size_t kTitleLimit = 255;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends the words of `run`, one space between words.
void AppendWords(std::string& title, std::string_view run)
{
    for (std::size_t i = 0; i < run.size();) {
        while (i < run.size() && IsSpace(run[i]))
            ++i;
        const std::size_t start = i;
        while (i < run.size() && !IsSpace(run[i]))
            ++i;
        if (i == start)
            break;
        if (!title.empty())
            title += ' ';
        title.append(run.substr(start, i - start));
    }
}

} // namespace

std::string LinkTitle(const PageModel& page, const std::string& href)
{
    const HtmlElement* e = page.m_firstElement;
    while (e && !(e->type == ELEM_A && e->isStart && e->anchor() && e->anchor()->href && e->anchor()->href.str() == href))
        e = e->next;
    std::string title;
    for (e = e ? e->next : nullptr; e && !(e->type == ELEM_A); e = e->next)
        if (e->type == ELEM_TEXT && e->text)
            AppendWords(title, e->text.str());
    return title.substr(0, kTitleLimit);
}
