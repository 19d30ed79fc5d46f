#pragma once
// The page that shows one picture in the page window when a link's target is
// a picture: a title and the picture, read from its file on disk, so it shows
// whatever the cache and inline image settings are. It is written beside the
// picture under a name no cache name can take (a cache name has one dot).

#include <string>
#include <string_view>

// "<picture file>.htm" for the bare name of the picture's file.
std::string PicturePageName(std::string_view pictureName);

// The HTML of the page: `address` gives the title (its last path segment),
// `picturePath` (absolute) the picture.
std::string PicturePageText(std::string_view address, std::string_view picturePath);
