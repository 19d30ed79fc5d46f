#include "document/core/save/DiskImages.h"

#include <optional>

#include "document/core/PageModel.h"
#include "document/core/PictureNames.h"

namespace {

DiskImageKind KindOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Gif: return DiskImageKind::Gif;
    case PictureFormat::Bmp: return DiskImageKind::Bmp;
    default: return DiskImageKind::Decoded;
    }
}

std::optional<std::string> FileOnDisk(const std::string& address, const AddressServices& services)
{
    if (IsRemoteAddress(address))
        return CachedFileOf(address, services);
    if (address.rfind("file:///", 0) == 0)
        return LocalPathOf(address);
    return std::nullopt;
}

}  // namespace

std::vector<DiskImage> FindImagesOnDisk(PageModel& model, std::string_view currentAddress,
                                        const AddressServices& services)
{
    std::vector<DiskImage> found;
    for (HtmlImage* image = model.m_firstImage; image; image = image->next) {
        const std::string_view src = image->src.view();
        if (!NamesPicture(src))
            continue;
        const std::optional<std::string> file =
            FileOnDisk(AbsoluteImageAddress(src, currentAddress, services), services);
        if (!file)
            continue;
        image->localFile.assign(*file);
        if (const std::optional<PictureFormat> format = PictureFormatOfName(*file))
            found.push_back({image, *file, KindOf(*format)});
    }
    return found;
}
