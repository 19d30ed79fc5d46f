// The font dialog behind the page font commands.
#include "display/PageFontDialog.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <cmath>

#include "display/QtPageFonts.h"

namespace {

// Qt's dialog always offers effects; this one must not.
void HideEffects(QFontDialog& dialog)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        box->hide();
        if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget())) group->hide();
    }
}

} // namespace

std::optional<ChosenFont> PageFontDialog::Choose(const LogFont& initial, std::string_view prompt)
{
    QFont start = QFontFromLogFont(initial);
    start.setUnderline(false);
    start.setStrikeOut(false);
    start.setPointSizeF(PointSizeOfLogFont(initial, dpi_));
    QFontDialog dialog(start, parent_);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size())));
    HideEffects(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    ChosenFont result;
    result.font = LogFontFromQFont(chosen, initial, dpi_);
    result.pointSizeTenths = static_cast<int>(std::lround(chosen.pointSizeF() * 10));
    return result;
}
