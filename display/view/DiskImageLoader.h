#pragma once
// Bitmaps for the images of a new page whose files are on disk already: a GIF
// goes through the GIF converter, a BMP is loaded as it is. An image that
// cannot be read keeps its bitmap object without bits (it then takes no room).

#include <string>

struct DiskImage;

// A bare cache file name is taken from `cacheDir`.
void LoadDiskImage(const DiskImage& image, const std::string& cacheDir);
