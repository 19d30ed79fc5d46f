// The font dialog behind the page font commands.
#include "display/PageFontDialog.h"

#include <cmath>

#include "display/QtPageFonts.h"
#include "framework/FwFontDialog.h"

std::optional<ChosenFont> PageFontDialog::Choose(const LogFont& initial, std::string_view prompt)
{
    QFont start = QFontFromLogFont(initial);
    start.setUnderline(false);
    start.setStrikeOut(false);
    start.setPointSizeF(PointSizeOfLogFont(initial, m_dpi));
    FwFontDialogOptions options;
    options.title = QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
    options.effects = false;
    const std::optional<FwFontChoice> choice = FwChooseFont(start, m_parent, options);
    if (!choice) return std::nullopt;
    ChosenFont result;
    result.font = LogFontFromQFont(choice->font, initial, m_dpi);
    // The family the stored face is drawn in, left as it was: the face keeps its name.
    if (!choice->familyChanged) result.font.faceName = initial.faceName;
    result.pointSizeTenths = static_cast<int>(std::lround(choice->font.pointSizeF() * 10));
    return result;
}
