#pragma once
// A link whose target is a picture opens as a page of that one picture, with
// history like any page.

#include <string>

#include "browse/PageOpening.h"

// Writes the picture's page into the cache directory and opens it under
// `address` (see OpenPageFile). False when it cannot be written or opened.
bool OpenPicturePage(const BrowseContext& browse, const RereadPage& reread, const std::string& file,
                     const std::string& address, bool replace, bool fresh);
