// The drawing device on a QPainter.
#include "display/PainterDevice.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "display/QtPageFonts.h"
#include "display/core/DisplayText.h"

namespace {

QString ToQString(DeviceText text)
{
    const std::u16string utf16 = DecodeForDisplay(text);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

QString FontKey(const LogFont& f)
{
    return QString("%1|%2|%3|%4|%5|%6")
        .arg(QString::fromStdString(f.faceName))
        .arg(f.height)
        .arg(f.weight)
        .arg(f.italic)
        .arg(f.underline)
        .arg(f.strikeOut);
}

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

PainterDevice::~PainterDevice() { qDeleteAll(m_fonts); }

void PainterDevice::SelectFont(const LogFont& record)
{
    const QString key = FontKey(record);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        const QFont font(QFontFromLogFont(record), &m_target);
        found = m_fonts.insert(key, new RealisedFont{font, QFontMetrics(font, &m_target)});
    }
    m_current = found.value();
    m_painter.setFont(m_current->font);
}

const PainterDevice::RealisedFont& PainterDevice::Current()
{
    if (m_current == nullptr) SelectFont(LogFont{0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman"});
    return *m_current;
}

TextMetrics PainterDevice::GetTextMetrics()
{
    const QFontMetrics& m = Current().metrics;
    return TextMetrics{m.height(), m.averageCharWidth(), m.maxWidth()};
}

int PainterDevice::GetTextExtent(DeviceText text)
{
    return Current().metrics.horizontalAdvance(ToQString(text));
}

void PainterDevice::SetTextColor(Rgb c) { m_text = QColor(c.r, c.g, c.b); }
void PainterDevice::SetBkColor(Rgb c) { m_background = QColor(c.r, c.g, c.b); }

void PainterDevice::TextOut(int x, int y, DeviceText text)
{
    const RealisedFont& font = Current();
    const QString s = ToQString(text);
    // Opaque text: the cell carries the background colour.
    m_painter.fillRect(QRect(x, y, font.metrics.horizontalAdvance(s), font.metrics.height()), m_background);
    m_painter.setPen(m_text);
    m_painter.drawText(x, y + font.metrics.ascent(), s);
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
