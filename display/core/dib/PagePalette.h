#pragma once
// The one colour palette that all images of a page share, at most 256 colours
// in the order the images were first drawn. The main frame owns it and resets
// it when the page document goes.

#include <cstdint>
#include <span>
#include <vector>

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

inline constexpr int kPagePaletteMaxEntries = 256;

class PagePalette {
public:
    bool Exists() const { return m_exists; }
    // Entries taken by images so far; the palette may hold more (zeros).
    int Used() const { return m_used; }
    std::span<const PaletteEntry> Entries() const { return m_entries; }
    // Changes whenever the palette is made anew, so a bitmap can tell whether
    // its colours are in the palette of the page being shown. Never 0.
    std::uint32_t Identity() const { return m_identity; }

    // Makes the palette from `entries`, of which the first `used` are taken.
    void Create(std::vector<PaletteEntry> entries, int used);
    // Resizes to Used() + colours.size() entries and writes `colours` after the
    // used ones.
    void Append(std::span<const PaletteEntry> colours);
    // Deletes the palette; both the entries and the count go back to none.
    void Reset();

private:
    bool m_exists = false;
    int m_used = 0;
    std::vector<PaletteEntry> m_entries;
    std::uint32_t m_identity = 1;
};
