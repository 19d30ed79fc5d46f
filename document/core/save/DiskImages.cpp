#include "document/core/save/DiskImages.h"

#include <optional>

#include "document/core/PageModel.h"

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Only these spellings count, as image names are written on pages.
bool NamesGif(std::string_view name) { return Contains(name, ".gif") || Contains(name, ".GIF"); }
bool NamesBmp(std::string_view name) { return Contains(name, ".bmp") || Contains(name, ".BMP"); }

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
        if (!NamesGif(src) && !NamesBmp(src))
            continue;
        const std::optional<std::string> file =
            FileOnDisk(AbsoluteImageAddress(src, currentAddress, services), services);
        if (!file)
            continue;
        image->localFile.assign(*file);
        if (NamesGif(*file))
            found.push_back({image, *file, DiskImageKind::Gif});
        else if (NamesBmp(*file))
            found.push_back({image, *file, DiskImageKind::Bmp});
    }
    return found;
}
