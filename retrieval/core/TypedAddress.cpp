/*
 * Turns typed text into a page address and a fragment. ReadTypedAddress trims the text, splits it
 * at the first '#', puts the default scheme before what BeginsWithHost accepts, and hands the
 * result to NormalizeAddress.
 */
#include "retrieval/core/TypedAddress.h"

#include "retrieval/core/AddressText.h"

namespace {

constexpr std::string_view kDefaultScheme = "http://";

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsHostCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-'; }

// "host" or "host:port" up to the first '/', '?' or '#', the host beginning
// with a letter or a digit: "mailto:x" and "news:group" are not hosts.
bool BeginsWithHost(std::string_view text)
{
    const std::string_view authority = text.substr(0, std::min(text.find_first_of("/?#"), text.size()));
    const size_t colon = authority.find(':');
    // Without a colon the length is npos, and the host is the whole authority.
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || !(IsAsciiLetter(host.front()) || IsAsciiDigit(host.front())))
        return false;
    for (char c : host)
        if (!IsHostCharacter(c))
            return false;
    if (colon == std::string_view::npos)
        return true;
    // A colon must be followed by digits alone: "localhost:8080/x" passes with port "8080", while
    // "mailto:x" fails at 'x' and "host:" fails for its empty port.
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty())
        return false;
    for (char c : port)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

} // namespace

TypedAddress ReadTypedAddress(std::string_view typed)
{
    std::string_view text = Trimmed(typed);
    TypedAddress result;
    if (const size_t hash = text.find('#'); hash != std::string_view::npos) {
        result.fragment = std::string(text.substr(hash + 1, kMaxAddressLength));
        text = text.substr(0, hash);
    }
    const bool bareHost = text.find("://") == std::string_view::npos && BeginsWithHost(text);
    std::string address = bareHost ? std::string(kDefaultScheme).append(text) : std::string(text);
    result.page = NormalizeAddress(address);
    return result;
}
