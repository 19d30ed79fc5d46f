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
    start.setPointSizeF(PointSizeOfLogFont(initial, dpi_));
    FwFontDialogOptions options;
    options.title = QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
    options.effects = false;
    const std::optional<FwFontChoice> choice = FwChooseFont(start, parent_, options);
    if (!choice) return std::nullopt;
    ChosenFont result;
    result.font = LogFontFromQFont(choice->font, initial, dpi_);
    // The family the stored face is drawn in, left as it was: the face keeps its name.
    if (!choice->familyChanged) result.font.faceName = initial.faceName;
    result.pointSizeTenths = static_cast<int>(std::lround(choice->font.pointSizeF() * 10));
    return result;
}
