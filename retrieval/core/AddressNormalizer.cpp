#include "retrieval/core/AddressNormalizer.h"

#include <algorithm>
#include <vector>

#include "retrieval/core/AddressText.h"
#include "retrieval/core/ShellSafeText.h"

const char* const kAddressNotLetterMessage =
    "This address can not be fetched: an internet address begins with a letter, as in http://";
const char* const kAddressTooLongMessage =
    "This address is too long to be fetched: an address can hold at most 255 characters.";

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Where the path of `text` begins (just after its first slash) and ends (at
// '?' or '#'). Text without "://" is a bare path from its first character.
struct PathSpan {
    size_t begin = 0;
    size_t end = 0;
};

PathSpan FindPath(std::string_view text)
{
    const size_t pathEnd = std::min(text.find_first_of("?#"), text.size());
    const size_t scheme = text.find("://");
    if (scheme == std::string_view::npos || scheme >= pathEnd)
        return {0, pathEnd};
    const size_t root = text.find_first_of("/\\?#", scheme + 3);
    if (root == std::string_view::npos || root >= pathEnd)
        return {pathEnd, pathEnd};  // a bare host: no path at all
    return {root + 1, pathEnd};
}

std::string RemoveDotSegments(std::string_view text)
{
    const PathSpan path = FindPath(text);
    std::string out(text.substr(0, path.begin));
    std::vector<size_t> segmentStarts;
    size_t i = path.begin;
    while (i < path.end) {
        const bool atSegmentStart = i == path.begin || IsSeparator(text[i - 1]);
        if (atSegmentStart && text[i] == '.') {
            const bool dotDot = i + 1 < path.end && text[i + 1] == '.';
            const size_t after = i + (dotDot ? 2 : 1);
            if (after == path.end ? dotDot : IsSeparator(text[after])) {
                i = std::min(after + 1, path.end);
                if (dotDot && !segmentStarts.empty()) {
                    out.resize(segmentStarts.back());
                    segmentStarts.pop_back();
                }
                continue;
            }
        }
        if (atSegmentStart && !IsSeparator(text[i]) && (segmentStarts.empty() || segmentStarts.back() < out.size()))
            segmentStarts.push_back(out.size());
        out += text[i++];
    }
    out.append(text.substr(path.end));
    return out;
}

std::string WithoutQuoteAndDollar(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '"' && c != '$')
            out += c;
    return out;
}

// "file://localhost/path" names the same file as "file:///path": this
// machine's, never one of the host.
std::string WithoutLocalHost(std::string_view text)
{
    constexpr std::string_view kScheme = "file://";
    constexpr std::string_view kLocalHost = "localhost";
    const std::string_view host = text.substr(std::min(text.size(), kScheme.size()));
    const bool named = StartsWithNoCase(text, kScheme) && StartsWithNoCase(host, kLocalHost) &&
                       (host.size() == kLocalHost.size() || host[kLocalHost.size()] == '/');
    if (!named)
        return std::string(text);
    const std::string_view path = host.substr(kLocalHost.size());
    return std::string(text.substr(0, kScheme.size())).append(path.empty() ? "/" : path);
}

}  // namespace

NormalizedAddress NormalizeAddress(std::string_view text)
{
    NormalizedAddress result;
    text = text.substr(0, kMaxAddressLength);
    const std::string withoutDots = RemoveDotSegments(WithoutLocalHost(text));
    if (IsLocalAddress(withoutDots)) {
        result.accepted = true;
        result.address = withoutDots;
        return result;
    }
    result.address = ShellSafeAddress(WithoutQuoteAndDollar(withoutDots));
    if (BeginsLikeAnOption(result.address))
        result.refusal = kAddressNotLetterMessage;
    else if (result.address.size() > kMaxAddressLength)
        result.refusal = kAddressTooLongMessage;
    else
        result.accepted = true;
    return result;
}
