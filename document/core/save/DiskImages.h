#pragma once
// The inline images of a freshly parsed page whose files are on disk already:
// cached remote images and local "file://" ones. The page document loads the
// bitmaps (converting GIFs first); the others are left for the inline-image
// fetcher that runs after the page is shown.

#include <string>
#include <string_view>
#include <vector>

#include "document/core/save/AddressServices.h"

class PageModel;
struct HtmlImage;

enum class DiskImageKind {
    Gif,      // convert to a BMP image in memory, then load that
    Bmp,      // load the file as it is
    Decoded,  // PNG, JPEG or WebP: the picture decoder makes the BMP image
};

struct DiskImage {
    HtmlImage* image = nullptr;
    std::string localFile;   // a bare cache file name, or an absolute local path
    DiskImageKind kind = DiskImageKind::Gif;
};

// In document order, every image whose source names a picture (GIF, BMP,
// PNG, JPEG, WebP) and whose file is known. Sets each such image's
// `localFile` as well, also when the file turns out to name no picture (it
// then is not listed).
std::vector<DiskImage> FindImagesOnDisk(PageModel& model, std::string_view currentAddress,
                                        const AddressServices& services);
