#include "browse/core/LinkText.h"

#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/core/LinkResolver.h"

const char* const kNotUsableLinkMarker = "@#@";

bool IsMailLink(std::string_view link)
{
    for (std::string_view form : {"mailto:", "Mailto:", "MAILTO:"})
        if (link.find(form) != std::string_view::npos)
            return true;
    return false;
}

std::string AbsoluteLink(std::string_view link, std::string_view pageAddress)
{
    if (link.find("://") != std::string_view::npos)
        return std::string(link.substr(0, kMaxAddressLength));
    return ResolveLink(link, pageAddress);
}

std::string LinkHint(std::string_view link, std::string_view pageAddress)
{
    if (!link.empty() && link.front() == '#')
        return std::string(link.substr(0, kMaxAddressLength));
    return AbsoluteLink(link, pageAddress);
}

std::string PickedLinkFor(std::string_view link, std::string_view pageAddress, std::string& status)
{
    status.clear();
    if (IsMailLink(link))
        return kNotUsableLinkMarker;
    const NormalizedAddress address = NormalizeAddress(AbsoluteLink(link, pageAddress));
    if (!address.accepted || IsLocalAddress(address.address))
        return kNotUsableLinkMarker;
    status = address.address.substr(0, kMaxAddressLength);
    return status;
}
