// Page font records and Qt fonts.
#include "display/QtPageFonts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace {

constexpr int kDefaultPixelHeight = 12;

QStringList FamiliesFor(const std::string& face)
{
    const QString name = QString::fromStdString(face);
    // "Terminal" is a bitmap face of another system; a stable monospace face
    // stands in for it.
    if (name.compare("Terminal", Qt::CaseInsensitive) == 0) return {name, "DejaVu Sans Mono", "monospace"};
    return {name};
}

} // namespace

QFont QFontFromLogFont(const LogFont& record)
{
    QFont font;
    font.setFamilies(FamiliesFor(record.faceName));
    const int height = std::abs(static_cast<int>(record.height));
    font.setPixelSize(height > 0 ? height : kDefaultPixelHeight);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight > 0 ? int{record.weight} : 400, 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    // Text is measured and drawn as the sum of its characters' advances, as
    // the page's layout expects: no kerning pairs, and no shaping for scripts
    // that need none (shaping every new run is most of a first layout).
    font.setStyleHint(QFont::AnyStyle, QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

double PointSizeOfLogFont(const LogFont& record, int dpi)
{
    if (record.height > 0) return record.height;
    if (record.height == 0 || dpi <= 0) return 9;
    return -record.height * 72.0 / dpi;
}

LogFont LogFontFromQFont(const QFont& font, const LogFont& base, int dpi)
{
    LogFont record = base;
    record.faceName = font.family().toStdString().substr(0, kLogFontFaceMax);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / std::max(dpi, 1);
    record.height = static_cast<std::int16_t>(-std::lround(points * dpi / 72.0));
    record.weight = static_cast<std::int16_t>(font.weight());
    record.italic = font.italic() ? 1 : 0;
    return record;
}
