#pragma once
// Bitmaps for the images of a new page whose files are on disk already, by
// the picture decoder (see AttachPicture for what a file that cannot be read
// leaves).

#include <string>

struct DiskImage;

// A bare cache file name is taken from `cacheDir`.
void LoadDiskImage(const DiskImage& image, const std::string& cacheDir);
