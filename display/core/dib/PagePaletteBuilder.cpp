#include "display/core/dib/PagePaletteBuilder.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "display/core/dib/CPageDib.h"
#include "display/core/dib/DibFormat.h"
#include "display/core/dib/PagePalette.h"

namespace {

// The table's colours in table order, each first occurrence only.
std::vector<PaletteEntry> NewColours(std::span<const std::uint8_t> bits, int entries)
{
    std::vector<PaletteEntry> colours;
    std::unordered_set<std::uint32_t> seen;
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* entry = bits.data() + kDibInfoHeaderBytes + 4 * static_cast<std::size_t>(i);
        const std::uint32_t rgb = std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
        if (seen.insert(rgb).second)
            colours.push_back({entry[2], entry[1], entry[0], 0});
    }
    return colours;
}

}  // namespace

void MakePalette(CPageDib& bitmap, PagePalette& palette)
{
    const int colourCount = bitmap.ColourCount();
    if (!bitmap.HasBits() || colourCount <= 0)
        return;
    const std::vector<PaletteEntry> colours = NewColours(bitmap.Bits(), bitmap.ColourTableEntries());
    if (palette.Exists()) {
        palette.Append(colours);  // as many as there is room for
    } else {
        const std::size_t size = static_cast<std::size_t>(std::min(colourCount, kPagePaletteMaxEntries));
        std::vector<PaletteEntry> table(size);
        const std::size_t taken = std::min(colours.size(), size);
        std::copy_n(colours.begin(), taken, table.begin());
        palette.Create(std::move(table), static_cast<int>(taken));
    }
    bitmap.SetPalette(palette);
}
