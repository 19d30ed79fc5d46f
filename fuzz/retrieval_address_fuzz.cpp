// A link and a page address from arbitrary bytes (split at the first line
// feed), resolved and normalised: whatever is accepted as a remote address can
// be typed inside double quotes into a shell without changing the command.
#include <cstdlib>
#include <string>
#include <string_view>

#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/core/LinkResolver.h"

namespace {
void CheckTypable(const std::string& address)
{
    if (address.size() > 255)
        std::abort();
    for (std::size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c < 0x20 || c >= 0x7f || c == '`' || c == '"' || c == '$' || c == ' ')
            std::abort();
        if (c == '\\' && (i + 1 >= address.size() || address[i + 1] != '!'))
            std::abort();
        if (c == '!' && (i == 0 || address[i - 1] != '\\'))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view link = input.substr(0, split);
    const std::string_view page = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::string resolved = ResolveLink(link, page);
    const NormalizedAddress normalized = NormalizeAddress(resolved);
    if (normalized.accepted && !IsLocalAddress(normalized.address))
        CheckTypable(normalized.address);
    return 0;
}
