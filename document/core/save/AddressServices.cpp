#include "document/core/save/AddressServices.h"

#include "document/core/HtmlLexical.h"

namespace {

constexpr std::string_view kLocalPrefix = "file:///";
constexpr std::string_view kLocalScheme = "file://";

}  // namespace

std::string AsciiLowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

bool IsRemoteAddress(std::string_view address)
{
    return StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "ftp://") ||
           StartsWithIgnoringCase(address, "gopher://");
}

std::string LocalPathOf(std::string_view address)
{
    if (address.substr(0, kLocalPrefix.size()) == kLocalPrefix)
        return std::string(address.substr(kLocalScheme.size()));
    return std::string(address);
}

std::string AbsoluteImageAddress(std::string_view src, std::string_view pageAddress,
                                 const AddressServices& services)
{
    std::string address(src);
    if (address.find("://") == std::string::npos && services.resolveLink)
        address = services.resolveLink(address, pageAddress);
    if (services.normalizeAddress)
        address = services.normalizeAddress(address);
    return address;
}

std::optional<std::string> CachedFileOf(const std::string& address, const AddressServices& services)
{
    if (!IsRemoteAddress(address) || !services.cacheLookup)
        return std::nullopt;
    return services.cacheLookup(address);
}
