#pragma once
// The absolute address of a link found on a page, from the page's own address.
// Used for links without "://" (those are taken as they are).

#include <string>
#include <string_view>

// `link` is cut to 255 characters, and so is the result. A local page address
// is "file://" + an absolute path, so a link "/x" on it names the file "/x".
std::string ResolveLink(std::string_view link, std::string_view pageAddress);
