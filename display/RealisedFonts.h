#pragma once
// Fonts realised for a paint device, kept for the life of the program: a page
// view paints through a new device on every paint event, and building a font
// and its metrics costs more than laying out the text it measures. Each font
// also remembers the widths of the short texts it measured (words, link
// texts, single characters), which pages repeat.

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
    // Width of the text as QFontMetrics::horizontalAdvance gives it.
    int Width(DeviceText text);

private:
    QFont m_font;
    QFontMetrics m_metrics;
    std::unordered_map<std::string, int> m_widths;  // by encoding tag + bytes
};

// The font for a record on a device of the given resolution; never null,
// valid until the application object is destroyed.
RealisedFont* RealisedFontFor(const LogFont& record, const QPaintDevice& device);
