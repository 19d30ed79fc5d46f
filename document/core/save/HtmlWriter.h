#pragma once
// Save as HTML: a copy of the page's own file in which the image tags name
// local copies of the images, so that the saved page shows its pictures
// without the cache.

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/save/AddressServices.h"

// Copies `source` to `out` line by line. Only the first "<img " of each line
// (in any case) is rewritten; a tag may run over several lines, and one still
// open at the end of the file is left out. Returns the image files the saved
// tags refer to, in order, for CopyImagesBeside.
std::vector<std::string> WriteHtmlCopy(std::istream& source, std::ostream& out,
                                       std::string_view pageAddress, const AddressServices& services);
