#include "display/RealisedFonts.h"

#include <QCoreApplication>
#include <QPaintDevice>

#include <memory>

#include "display/QtPageFonts.h"
#include "display/DisplayStrings.h"

namespace {

// Texts longer than this are rarely measured twice. Fonts are never
// dropped: there are only so many records, styles and resolutions.
constexpr std::size_t kRememberedTextBytes = 48;
constexpr std::size_t kRememberedTexts = 20000;

struct FontKey {
    std::string face;
    int height, weight, italic, underline, strikeOut;
    int dpiX, dpiY;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const
    {
        std::size_t h = std::hash<std::string>()(k.face);
        for (int v : {k.height, k.weight, k.italic, k.underline, k.strikeOut, k.dpiX, k.dpiY})
            h = h * 1000003u ^ static_cast<std::size_t>(v);
        return h;
    }
};

using FontCache = std::unordered_map<FontKey, std::unique_ptr<RealisedFont>, FontKeyHash>;

FontCache*& Cache()
{
    static FontCache* cache = nullptr;
    return cache;
}

// Fonts must go before the application's font database does.
void DropCache()
{
    delete Cache();
    Cache() = nullptr;
}

FontCache& TheCache()
{
    if (Cache() == nullptr) {
        Cache() = new FontCache;
        qAddPostRoutine(DropCache);
    }
    return *Cache();
}

} // namespace

RealisedFont::RealisedFont(const QFont& font, const QPaintDevice* device)
    : m_font(font, device), m_metrics(m_font, device)
{
}

int RealisedFont::Width(DeviceText text)
{
    if (text.bytes.size() > kRememberedTextBytes) return m_metrics.horizontalAdvance(DisplayString(text));
    std::string key;
    key.reserve(text.bytes.size() + 1);
    key += static_cast<char>(text.encoding);
    key += text.bytes;
    auto found = m_widths.find(key);
    if (found != m_widths.end()) return found->second;
    if (m_widths.size() >= kRememberedTexts) m_widths.clear();
    const int width = m_metrics.horizontalAdvance(DisplayString(text));
    m_widths.emplace(std::move(key), width);
    return width;
}

RealisedFont* RealisedFontFor(const LogFont& record, const QPaintDevice& device)
{
    FontKey key{record.faceName,  record.height, record.weight, record.italic, record.underline,
                record.strikeOut, device.logicalDpiX(), device.logicalDpiY()};
    FontCache& cache = TheCache();
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    auto font = std::make_unique<RealisedFont>(QFontFromLogFont(record), &device);
    return cache.emplace(std::move(key), std::move(font)).first->second.get();
}
