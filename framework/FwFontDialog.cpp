#include "framework/FwFontDialog.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>

namespace {

void HideEffects(QFontDialog& dialog)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        box->hide();
        if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget()))
            group->hide();
    }
}

} // namespace

QString InstalledFamilyOf(const QFont& font) { return QFontInfo(font).family(); }

std::optional<FwFontChoice> FwChooseFont(const QFont& initial, QWidget* parent, const FwFontDialogOptions& options)
{
    QFont start = initial;
    const QFontInfo installed(initial);
    const QString family = installed.family();
    start.setFamilies({family});
    // Styles go by the face's own names ("Book", not "Regular"); one the
    // face does not have would start the dialog at another style.
    start.setStyleName(installed.styleName());
    QFontDialog dialog(start, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (!options.title.isEmpty())
        dialog.setWindowTitle(options.title);
    if (!options.effects)
        HideEffects(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    FwFontChoice choice;
    choice.font = dialog.selectedFont();
    choice.familyChanged = choice.font.family() != family;
    return choice;
}
