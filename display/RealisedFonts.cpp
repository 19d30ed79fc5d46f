#include "display/RealisedFonts.h"

#include <QCoreApplication>
#include <QPaintDevice>

#include <memory>

#include "display/QtPageFonts.h"
#include "display/DisplayStrings.h"

namespace {

// Every re-layout of a page (a new window width, a picture that arrived)
// measures its runs again, and a layout pass measures no text longer than
// its run buffer, so each font remembers texts up to that length, within a
// budget: when it is spent the font forgets them all and starts again.
// Fonts are never dropped: there are only so many records, styles and
// resolutions.
constexpr std::size_t kRememberedTextBytes = 4096;
constexpr std::size_t kRememberedTexts = 40000;
constexpr std::size_t kRememberedBytes = std::size_t{4} << 20;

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
    : m_font(font, device),
      m_metrics(m_font, device),
      m_cell{m_metrics.height(), m_metrics.averageCharWidth(), m_metrics.maxWidth()},
      m_ascent(m_metrics.ascent())
{
}

int RealisedFont::Width(DeviceText text)
{
    if (text.bytes.size() > kRememberedTextBytes) return m_metrics.horizontalAdvance(DisplayString(text));
    Widths& widths = m_widths[text.encoding == TextEncoding::Utf8 ? 0 : 1];
    auto found = widths.find(text.bytes);
    if (found != widths.end()) return found->second;
    if (m_remembered >= kRememberedTexts || m_rememberedBytes + text.bytes.size() > kRememberedBytes) {
        for (Widths& w : m_widths) w.clear();
        m_remembered = 0;
        m_rememberedBytes = 0;
    }
    const int width = m_metrics.horizontalAdvance(DisplayString(text));
    widths.emplace(std::string(text.bytes), width);
    ++m_remembered;
    m_rememberedBytes += text.bytes.size();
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
