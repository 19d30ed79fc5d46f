// A drawing device with fixed metrics that logs every call as a text line.
#include "display/core/RecordingDevice.h"

#include <cstdlib>

#include "display/core/DisplayText.h"

namespace {

std::string ColourText(Rgb c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

} // namespace

TextMetrics RecordingDevice::MetricsOf(const LogFont& font)
{
    int px = std::abs(static_cast<int>(font.height));
    if (px == 0) px = 12;
    return TextMetrics{px, px / 2 > 0 ? px / 2 : 1, px};
}

void RecordingDevice::Record(std::string line)
{
    if (m_recording) m_lines.push_back(std::move(line));
}

void RecordingDevice::SelectFont(const LogFont& font)
{
    m_font = font;
    if (!m_recording) return;
    Record("font \"" + font.faceName + "\" " + std::to_string(font.height) + " w" +
           std::to_string(font.weight) + " i" + std::to_string(font.italic) + " u" +
           std::to_string(font.underline) + (font.strikeOut ? " s1" : ""));
}

TextMetrics RecordingDevice::GetTextMetrics() { return MetricsOf(m_font); }

int RecordingDevice::GetTextExtent(DeviceText text)
{
    return static_cast<int>(CharCount(text)) * MetricsOf(m_font).aveCharWidth;
}

void RecordingDevice::SetTextColor(Rgb colour)
{
    if (m_recording) Record("color " + ColourText(colour));
}

void RecordingDevice::SetBkColor(Rgb colour)
{
    if (m_recording) Record("bk " + ColourText(colour));
}

void RecordingDevice::TextOut(int x, int y, DeviceText text)
{
    if (!m_recording) return;
    Record("text " + std::to_string(x) + " " + std::to_string(y) + " \"" + std::string(text.bytes) +
           "\"");
}

void RecordingDevice::DrawLine(int x1, int y1, int x2, int y2, LineInk ink)
{
    if (!m_recording) return;
    Record("line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + (ink == LineInk::Black ? " black" : " white"));
}

void RecordingDevice::DrawImage(int x, int y, const BitmapView& picture)
{
    if (!m_recording) return;
    Record("image " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(picture.width) + "x" + std::to_string(picture.height));
}

void RecordingDevice::StretchImage(int x, int y, int width, int height, const BitmapView& picture)
{
    if (!m_recording) return;
    Record("image " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(picture.width) + "x" +
           std::to_string(picture.height) + " to " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingDevice::MoveControl(int id, int left, int top, int width, int height)
{
    if (!m_recording) return;
    Record("move " + std::to_string(id) + " " + std::to_string(left) + " " + std::to_string(top) +
           " " + std::to_string(width) + " " + std::to_string(height));
}

void RecordingDevice::ShowControl(int id, bool show)
{
    if (m_recording) Record("show " + std::to_string(id) + (show ? " 1" : " 0"));
}

std::vector<std::string> RecordingDevice::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& line : m_lines)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}
