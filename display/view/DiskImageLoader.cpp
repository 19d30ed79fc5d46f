#include "display/view/DiskImageLoader.h"

#include "display/view/PictureDecoder.h"
#include "document/core/save/DiskImages.h"

void LoadDiskImage(const DiskImage& image, const std::string& cacheDir)
{
    if (!image.image)
        return;
    const std::optional<PictureFormat> format = PictureFormatOfName(image.localFile);
    if (!format)
        return;
    const bool bare = image.localFile.find('/') == std::string::npos;
    const std::string path = bare && !cacheDir.empty() ? cacheDir + "/" + image.localFile : image.localFile;
    AttachPicture(*image.image, path, *format);
}
