#pragma once
// Rewrites one image tag of a saved page so that it names the image's local
// copy: a cached image becomes its bare cache file name in double quotes. A
// tag whose image is not cached, or is local, is written as it was.

#include <optional>
#include <string>
#include <string_view>

#include "document/core/save/AddressServices.h"

struct ImageTagRewrite {
    std::string tag;                        // the text to write in place of the tag
    std::optional<std::string> localImage;  // the image file to copy beside the saved page
};

// `tag` runs from "<img " up to, not including, its ">" (line breaks included
// when it spans lines). `pageAddress` resolves a relative source.
ImageTagRewrite RewriteImageTag(std::string_view tag, std::string_view pageAddress,
                                const AddressServices& services);

// Longest source value taken from a tag.
constexpr std::size_t kMaxImageSourceValue = 512;
