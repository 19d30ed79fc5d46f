#include "comm/CCommDoc.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "comm/terminal/TerminalFontMath.h"
#include "framework/MessageBox.h"

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
// Faces the machine may not have fall back to a monospace face that is always there.
const char* const kFallbackFace = "DejaVu Sans Mono";

int ScreenDpiNow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
    return dpi > 0 ? dpi : 96;
}

} // namespace

CCommDoc::CCommDoc(const CommContext& context) : m_settings(context.settings), m_dpi(ScreenDpiNow())
{
    FromSetting(m_settings.font(FontSlot::Terminal), m_dpi, m_faceName, m_size, m_italic, m_bold);
    BuildTerminalFont();
}

bool CCommDoc::CanCloseFrame()
{
    FwMessageBox("Terminal window is not supposed to be closed!");
    return false;
}

void CCommDoc::FromSetting(const FontSetting& setting, int dpi, std::string& face, std::int16_t& tenths,
                           std::int16_t& italic, std::int16_t& bold)
{
    // The file gives points; a font chosen this run is already a pixel height.
    const int stored = setting.font.height != 0 ? setting.font.height : setting.size;
    const int pixelHeight = stored > 0 ? termfont::PixelHeightFromPoints(stored, dpi) : stored;
    tenths = termfont::TenthsFromPixelHeight(pixelHeight, dpi);
    italic = setting.font.italic ? 1 : 0;
    bold = setting.font.weight >= kBoldWeight ? 1 : 0;
    face = setting.font.faceName;
}

QFont CCommDoc::MakeFont(const std::string& face, int sizeTenths, bool italic, bool bold, int dpi)
{
    QFont font;
    font.setFamilies({QString::fromStdString(face), kFallbackFace});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(std::max(1, -termfont::PixelHeightFromTenths(sizeTenths, dpi)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    // The comm window sets text on a grid of whole-pixel cells. A glyph
    // advance with a fraction would make a run drawn in one piece drift off
    // it, so hinting and letter spacing round the advance to whole pixels.
    font.setHintingPreference(QFont::PreferFullHinting);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    if (advance > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::round(advance) - advance);
    return font;
}

void CCommDoc::BuildTerminalFont()
{
    m_font = MakeFont(m_faceName, m_size, m_italic != 0, m_bold != 0, m_dpi);
}

void CCommDoc::TakeChosenFont(const std::string& face, int sizeTenths, bool italic, bool bold)
{
    m_faceName = face.substr(0, SettingLimits::kFaceName);
    m_size = static_cast<std::int16_t>(std::clamp(sizeTenths, 0, 32767));
    m_italic = italic ? 1 : 0;
    m_bold = bold ? 1 : 0;

    FontSetting& setting = m_settings.font(FontSlot::Terminal);
    setting.font.faceName = m_faceName;
    setting.font.height = static_cast<std::int16_t>(termfont::PixelHeightFromTenths(m_size, m_dpi));
    setting.font.weight = static_cast<std::int16_t>(bold ? kBoldWeight : kNormalWeight);
    setting.font.italic = m_italic ? 1 : 0;
    setting.size = static_cast<std::int16_t>(m_size / 10);
    BuildTerminalFont();
}
