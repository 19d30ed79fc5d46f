#pragma once
// The drawing device the page layout draws through. The screen, the printer
// and the recording device of the tests implement it; the layout never talks
// to a window system itself. Coordinates are device pixels; text is drawn
// opaque, its top at the given y.

#include <cstdint>
#include <string_view>

#include "state/core/FontRecords.h"
#include "display/core/BitmapView.h"

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPageGrey{192, 192, 192};
inline constexpr Rgb kLinkBlue{0, 0, 255};

// How the bytes of a text run are shown: a run that is valid UTF-8 is UTF-8,
// anything else Windows-1252. The layout decides once per run.
enum class TextEncoding { Utf8, Windows1252 };

struct DeviceText {
    std::string_view bytes;
    TextEncoding encoding = TextEncoding::Utf8;
};

struct TextMetrics {
    int height = 0;        // character cell height
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

enum class LineInk { Black, White };

class DrawDevice {
public:
    virtual ~DrawDevice() = default;

    // Makes `font` the font of the following text calls. The height follows
    // the record's rule: negative is a character height in device pixels.
    virtual void SelectFont(const LogFont& font) = 0;
    virtual TextMetrics GetTextMetrics() = 0;
    virtual int GetTextExtent(DeviceText text) = 0;

    virtual void SetTextColor(Rgb colour) = 0;
    virtual void SetBkColor(Rgb colour) = 0;
    virtual void TextOut(int x, int y, DeviceText text) = 0;

    // A one-pixel line from (x1, y1) up to, not including, (x2, y2).
    virtual void DrawLine(int x1, int y1, int x2, int y2, LineInk ink) = 0;
    // Copies the picture at its own size with its top-left at (x, y).
    virtual void DrawImage(int x, int y, const BitmapView& picture) = 0;
    // Copies the picture stretched to fill width x height from (x, y).
    virtual void StretchImage(int x, int y, int width, int height, const BitmapView& picture) = 0;

    // Form child controls are windows of the page view, named by id.
    virtual void MoveControl(int id, int left, int top, int width, int height) = 0;
    virtual void ShowControl(int id, bool show) = 0;

    // Logical pixels per inch, vertical.
    virtual int LogicalDpiY() const = 0;
};
