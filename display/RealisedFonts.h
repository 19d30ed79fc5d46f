#pragma once
// Fonts realised for a paint device, kept for the life of the program: a page
// view paints through a new device on every paint event, and building a font
// and its metrics costs more than laying out the text it measures. Each font
// also remembers the widths of the texts it measured (words, link texts,
// single characters, whole runs), which pages and re-layouts repeat.

#include <QFont>
#include <QFontMetrics>

#include <string>
#include <string_view>
#include <unordered_map>

#include "display/core/DrawDevice.h"

class QPaintDevice;

class RealisedFont {
public:
    RealisedFont(const QFont& font, const QPaintDevice* device);

    const QFont& Font() const { return m_font; }
    const QFontMetrics& Metrics() const { return m_metrics; }
    // The metrics the layout asks for on every font change, read once.
    const TextMetrics& CellMetrics() const { return m_cell; }
    int Ascent() const { return m_ascent; }
    // Width of the text as QFontMetrics::horizontalAdvance gives it.
    int Width(DeviceText text);

private:
    // Looked up by the bytes themselves, without building a key.
    struct BytesHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    using Widths = std::unordered_map<std::string, int, BytesHash, std::equal_to<>>;

    QFont m_font;
    QFontMetrics m_metrics;
    TextMetrics m_cell;
    int m_ascent = 0;
    Widths m_widths[2];  // by encoding: UTF-8, Windows-1252
    std::size_t m_remembered = 0;       // texts in m_widths
    std::size_t m_rememberedBytes = 0;  // and their bytes
};

// The font for a record on a device of the given resolution; never null,
// valid until the application object is destroyed.
RealisedFont* RealisedFontFor(const LogFont& record, const QPaintDevice& device);
