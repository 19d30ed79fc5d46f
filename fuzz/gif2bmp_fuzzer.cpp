// Any bytes through the GIF converter: it either refuses them or returns a
// BMP file image whose header agrees with its length.

#include <cstdlib>

#include "gif2bmp/core/Gif2Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<BmpFileImage> bmp = GifBytesToBmp({data, size});
    if (!bmp)
        return 0;
    const BmpFileImage& b = *bmp;
    const std::size_t declared = b.at(2) | b.at(3) << 8 | b.at(4) << 16 | std::size_t{b.at(5)} << 24;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || declared != b.size())
        std::abort();
    return 0;
}
