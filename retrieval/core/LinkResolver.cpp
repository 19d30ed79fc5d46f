#include "retrieval/core/LinkResolver.h"

#include "retrieval/core/AddressText.h"

namespace {

std::string Cut(std::string text) { return text.size() > kMaxAddressLength ? text.substr(0, kMaxAddressLength) : text; }

// A link beginning with "/": it replaces the whole path of the page; one
// beginning with "//" names another host under the page's scheme.
std::string ResolveFromRoot(std::string_view link, std::string_view page)
{
    if (StartsWithNoCase(page, "gopher://"))
        return std::string("gopher:").append(link);
    const size_t scheme = page.find("://");
    if (link.substr(0, 2) == "//" && scheme != std::string_view::npos && !IsLocalAddress(page))
        return std::string(page.substr(0, scheme + 1)).append(link);
    const std::string_view rest = link.substr(0, 2) == "//" ? link.substr(1) : link;
    if (IsLocalAddress(page))
        return std::string("file://").append(rest);
    const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t pathStart = page.find('/', hostStart + 1);
    return std::string(page.substr(0, pathStart)).append(rest);
}

// Any other link: it replaces the last segment of the page's path.
std::string ResolveFromPage(std::string_view link, std::string_view page)
{
    const bool backslashToo = StartsWithNoCase(page, "file://");
    const size_t slash = page.find_last_of(backslashToo ? "/\\" : "/");
    if (slash == std::string_view::npos)
        return std::string(link);  // nothing to resolve against
    if (slash + 1 == page.size())
        return std::string(page).append(link);
    if (slash > 0 && page[slash - 1] == '/') {
        if (StartsWithNoCase(page, "file:///"))
            return std::string("file:///").append(link);
        return std::string(page).append("/").append(link);
    }
    if (page.substr(slash).find('~') != std::string_view::npos)
        return std::string(page).append("/").append(link);
    return std::string(page.substr(0, slash + 1)).append(link);
}

}  // namespace

std::string ResolveLink(std::string_view link, std::string_view pageAddress)
{
    link = link.substr(0, kMaxAddressLength);
    if (!link.empty() && link[0] == '/')
        return Cut(ResolveFromRoot(link, pageAddress));
    return Cut(ResolveFromPage(link, pageAddress));
}
