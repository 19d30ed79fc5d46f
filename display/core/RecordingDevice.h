#pragma once
// A drawing device with fixed, easily computed metrics that writes every
// call as one text line. Layout tests read the lines; fuzzers and benchmarks
// use it as a display that needs no window system.
//
// Metrics of a font whose record height is h: cell height |h| (12 when h is
// 0), every character |h| / 2 pixels wide (at least 1), widest |h|.
//
// Lines:
//   font "Times New Roman" -12 w400 i0 u0     (" s1" after it when struck out)
//   color 0 0 255          bk 192 192 192
//   text 24 36 "Hello"
//   line 12 40 588 40 black
//   image 12 30 60x40              image 12 30 60x40 to 750x500 (stretched)
//   move 10000 16 20 100 15     show 10000 1

#include <string>
#include <vector>

#include "display/core/DrawDevice.h"

class RecordingDevice : public DrawDevice {
public:
    explicit RecordingDevice(int dpiY = 96) : m_dpiY(dpiY) {}

    void SelectFont(const LogFont& font) override;
    TextMetrics GetTextMetrics() override;
    int GetTextExtent(DeviceText text) override;
    void SetTextColor(Rgb colour) override;
    void SetBkColor(Rgb colour) override;
    void TextOut(int x, int y, DeviceText text) override;
    void DrawLine(int x1, int y1, int x2, int y2, LineInk ink) override;
    void DrawImage(int x, int y, const BitmapView& picture) override;
    void StretchImage(int x, int y, int width, int height, const BitmapView& picture) override;
    void MoveControl(int id, int left, int top, int width, int height) override;
    void ShowControl(int id, bool show) override;
    int LogicalDpiY() const override { return m_dpiY; }

    static TextMetrics MetricsOf(const LogFont& font);

    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines that begin with `prefix` ("text ", "font ", ...).
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    void Clear() { m_lines.clear(); }
    // A benchmark or fuzzer that only wants the work done can stop the log.
    void SetRecording(bool on) { m_recording = on; }
    const LogFont& CurrentFont() const { return m_font; }

private:
    void Record(std::string line);

    int m_dpiY;
    bool m_recording = true;
    LogFont m_font;
    std::vector<std::string> m_lines;
};
