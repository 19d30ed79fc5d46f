#include "display/view/DiskImageLoader.h"

#include <memory>

#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlElement.h"
#include "document/core/save/DiskImages.h"
#include "gif2bmp/core/Gif2Bmp.h"

void LoadDiskImage(const DiskImage& image, const std::string& cacheDir)
{
    if (!image.image)
        return;
    const bool bare = image.localFile.find('/') == std::string::npos;
    const std::string path = bare && !cacheDir.empty() ? cacheDir + "/" + image.localFile : image.localFile;
    if (image.kind == DiskImageKind::Gif) {
        std::unique_ptr<BmpFileImage> converted = GIF2BMP(path.c_str());
        if (!converted)
            return;
        auto bitmap = std::make_shared<CPageDibFile>();
        LoadFromMemory(std::move(converted), *bitmap);
        image.image->bitmap = std::move(bitmap);
        return;
    }
    auto bitmap = std::make_shared<CPageDibFile>();
    bitmap->LoadFile(path.c_str());
    image.image->bitmap = std::move(bitmap);
}
