#include "document/core/save/ImageTagRewriter.h"

#include <array>

namespace {

// The tag with every space before and after each "=" taken out, so that
// "src = x" reads as "src=x".
std::string WithoutSpacesAroundEquals(std::string_view tag)
{
    std::string squeezed;
    squeezed.reserve(tag.size());
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (tag[i] != ' ') {
            squeezed.push_back(tag[i]);
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < tag.size() && tag[runEnd] == ' ')
            ++runEnd;
        const bool beforeEquals = runEnd < tag.size() && tag[runEnd] == '=';
        const bool afterEquals = !squeezed.empty() && squeezed.back() == '=';
        if (!beforeEquals && !afterEquals)
            squeezed.append(runEnd - i, ' ');
        i = runEnd - 1;
    }
    return squeezed;
}

struct SourceValue {
    std::size_t begin = 0;  // first character after "="
    std::size_t end = 0;    // first character after the value (past a closing quote)
    std::string text;       // the value without quotes, at most 512 characters
};

std::optional<SourceValue> FindSourceValue(const std::string& tag)
{
    static constexpr std::array<std::string_view, 3> kSpellings = {"src=", "SRC=", "Src="};
    std::size_t at = std::string::npos;
    for (std::string_view spelling : kSpellings) {
        at = tag.find(spelling);
        if (at != std::string::npos) {
            at += spelling.size();
            break;
        }
    }
    if (at == std::string::npos)
        return std::nullopt;
    SourceValue value;
    value.begin = at;
    std::size_t textBegin = at;
    std::size_t textEnd = 0;
    if (at < tag.size() && tag[at] == '"') {
        textBegin = at + 1;
        textEnd = std::min(tag.find('"', textBegin), tag.size());
        value.end = textEnd < tag.size() ? textEnd + 1 : textEnd;
    } else {
        // A line break ends an unquoted value too: a tag written over several
        // lines would otherwise carry its next attribute into the address.
        textEnd = std::min(tag.find_first_of(" \t\r\n", at), tag.size());
        value.end = textEnd;
    }
    value.text = tag.substr(textBegin, std::min(textEnd - textBegin, kMaxImageSourceValue));
    return value;
}

}  // namespace

ImageTagRewrite RewriteImageTag(std::string_view tag, std::string_view pageAddress,
                                const AddressServices& services)
{
    ImageTagRewrite unchanged{std::string(tag), std::nullopt};
    if (tag.find('=') == std::string_view::npos)
        return unchanged;
    const std::string squeezed = WithoutSpacesAroundEquals(tag);
    const std::optional<SourceValue> value = FindSourceValue(squeezed);
    if (!value)
        return unchanged;
    const std::string address = AbsoluteImageAddress(value->text, pageAddress, services);
    if (!IsRemoteAddress(address)) {
        unchanged.localImage = LocalPathOf(address);
        return unchanged;
    }
    const std::optional<std::string> cached = CachedFileOf(address, services);
    if (!cached)
        return unchanged;
    std::string rewritten = squeezed.substr(0, value->begin);
    rewritten.append("\"").append(*cached).append("\"").append(squeezed, value->end);
    return {std::move(rewritten), cached};
}
