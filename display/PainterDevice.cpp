// The drawing device on a QPainter.
#include "display/PainterDevice.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "display/DisplayStrings.h"
#include "display/RealisedFonts.h"

namespace {

// The picture's pixels as an image, without a copy.
QImage ImageOver(const BitmapView& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  static_cast<qsizetype>(picture.stride) * 4, QImage::Format_ARGB32);
}

} // namespace

PainterDevice::PainterDevice(QPainter& painter, QPaintDevice& target, ChildControlHost* controls)
    : m_painter(painter), m_target(target), m_controls(controls)
{
}

PainterDevice::~PainterDevice() = default;

void PainterDevice::SelectFont(const LogFont& record)
{
    // The layout selects the page font again after every styled run.
    if (m_current != nullptr && record == m_currentRecord) return;
    RealisedFont* font = RealisedFontFor(record, m_target);
    m_currentRecord = record;
    if (font == m_current) return;
    m_current = font;
    m_painter.setFont(m_current->Font());
}

RealisedFont& PainterDevice::Current()
{
    if (m_current == nullptr) SelectFont(LogFont{0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman"});
    return *m_current;
}

TextMetrics PainterDevice::GetTextMetrics()
{
    return Current().CellMetrics();
}

int PainterDevice::GetTextExtent(DeviceText text)
{
    return Current().Width(text);
}

void PainterDevice::SetTextColor(Rgb c) { m_text = QColor(c.r, c.g, c.b); }
void PainterDevice::SetBkColor(Rgb c) { m_background = QColor(c.r, c.g, c.b); }

void PainterDevice::TextOut(int x, int y, DeviceText text)
{
    RealisedFont& font = Current();
    // Opaque text: the cell carries the background colour.
    m_painter.fillRect(QRect(x, y, font.Width(text), font.CellMetrics().height), m_background);
    m_painter.setPen(m_text);
    m_painter.drawText(x, y + font.Ascent(), DisplayString(text));
}

void PainterDevice::DrawLine(int x1, int y1, int x2, int y2, LineInk ink)
{
    m_painter.setPen(ink == LineInk::Black ? Qt::black : Qt::white);
    // The end point itself is not drawn.
    if (x1 == x2 && y1 == y2) return;
    const int ex = x2 == x1 ? x2 : (x2 > x1 ? x2 - 1 : x2 + 1);
    const int ey = y2 == y1 ? y2 : (y2 > y1 ? y2 - 1 : y2 + 1);
    m_painter.drawLine(x1, y1, ex, ey);
}

void PainterDevice::DrawImage(int x, int y, const BitmapView& picture)
{
    if (picture.empty()) return;
    m_painter.drawImage(x, y, ImageOver(picture));
}

void PainterDevice::StretchImage(int x, int y, int width, int height, const BitmapView& picture)
{
    if (picture.empty()) return;
    m_painter.drawImage(QRect(x, y, width, height), ImageOver(picture));
}

void PainterDevice::MoveControl(int id, int left, int top, int width, int height)
{
    if (m_controls) m_controls->MoveControl(id, left, top, width, height);
}

void PainterDevice::ShowControl(int id, bool show)
{
    if (m_controls) m_controls->ShowControl(id, show);
}

int PainterDevice::LogicalDpiY() const { return m_target.logicalDpiY(); }
