#include "document/core/HtmlLexical.h"

#include <algorithm>

#include "document/core/PageModel.h"

int MatchTagName(std::string_view text, std::string_view name)
{
    if (text.size() < name.size())
        return 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[i]) != name[i])
            return 0;
    }
    return 1;
}

namespace {

// Removes every space in front of an '=' and every space after one, as if
// " =" and "= " were replaced until none is left; in place, in one pass.
void JoinSpacesAroundEquals(std::string& text)
{
    std::size_t w = 0;
    for (const char c : text) {
        if (c == '=') {
            while (w > 0 && text[w - 1] == ' ')
                --w;
        } else if (c == ' ' && w > 0 && text[w - 1] == '=') {
            continue;
        }
        text[w++] = c;
    }
    text.resize(w);
}

std::size_t FindLowerCased(std::string_view text, std::string_view name)
{
    if (name.empty() || text.size() < name.size())
        return name.empty() ? 0 : std::string_view::npos;
    const auto it = std::search(text.begin(), text.end(), name.begin(), name.end(),
                                [](char a, char b) { return AsciiLower(a) == b; });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

} // namespace

bool GetAttribute(PageModel& model, std::string& tagText, std::string_view name, std::string& out)
{
    out.clear();
    if (tagText.find('=') == std::string::npos)
        return false;
    JoinSpacesAroundEquals(tagText);

    const std::size_t at = FindLowerCased(tagText, name);
    if (at == std::string::npos)
        return false;
    std::size_t p = tagText.find('=', at);
    if (p == std::string::npos)
        return true;  // present without a value
    ++p;
    while (p < tagText.size() && tagText[p] == ' ')
        ++p;

    std::size_t end;
    if (p < tagText.size() && tagText[p] == '"') {
        ++p;
        end = tagText.find('"', p);
    } else {
        end = tagText.find(' ', p);
    }
    if (end == std::string::npos)
        end = tagText.size();
    const std::size_t length = std::min<std::size_t>(end - p, kAttrValueCapacity - 1);
    model.m_attrValue.assign(tagText, p, length);
    out = model.m_attrValue;
    return true;
}

void DecodeEntities(std::string& run)
{
    struct Entity {
        std::string_view text;
        char replacement;
    };
    static constexpr Entity kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};

    std::size_t out = 0;
    const std::string_view in(run);
    for (std::size_t i = 0; i < in.size();) {
        char c = in[i];
        std::size_t step = 1;
        if (c == '&') {
            for (const Entity& entity : kEntities) {
                if (in.substr(i, entity.text.size()) == entity.text) {
                    c = entity.replacement;
                    step = entity.text.size();
                    break;
                }
            }
        }
        run[out++] = c;  // never ahead of the read position
        i += step;
    }
    run.resize(out);
}
