#pragma once
// The drawing device on a QPainter: the screen's page view and the printer
// both draw through it. Fonts are measured for the device painted on, so
// printed text takes the printer's metrics.

#include <QColor>

#include "display/core/ChildControlHost.h"
#include "display/core/DrawDevice.h"

class QPainter;
class RealisedFont;
class QPaintDevice;

class PainterDevice : public DrawDevice {
public:
    // `controls` receives the form control moves; null leaves them alone.
    PainterDevice(QPainter& painter, QPaintDevice& target, ChildControlHost* controls = nullptr);
    ~PainterDevice() override;
    PainterDevice(const PainterDevice&) = delete;
    PainterDevice& operator=(const PainterDevice&) = delete;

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
    int LogicalDpiY() const override;

private:
    RealisedFont& Current();

    QPainter& m_painter;
    QPaintDevice& m_target;
    ChildControlHost* m_controls;
    QColor m_text = Qt::black;
    QColor m_background = Qt::white;
    RealisedFont* m_current = nullptr;  // owned by the program's font cache
    LogFont m_currentRecord;            // what m_current was selected for
};
