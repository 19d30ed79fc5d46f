#pragma once
// The common font dialog. A face asked for by a name the machine only knows
// through a substitute ("Times New Roman" drawn in Liberation Serif) is not
// in the dialog's list of families, and the dialog would start at its first
// one; so it starts at the installed family that name is drawn in, and tells
// whether the user moved away from it. A caller keeps its stored face name
// when the family was left as it was.

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

struct FwFontChoice {
    QFont font;                  // the confirmed font
    bool familyChanged = false;  // the user picked a family other than the starting one
};

struct FwFontDialogOptions {
    QString title;         // the platform's caption when empty
    bool effects = true;   // underline and strike-out choices
};

// The installed family the machine draws `font` in.
QString InstalledFamilyOf(const QFont& font);

// Shows the dialog started at `initial` (its family resolved as above);
// nothing on Cancel.
std::optional<FwFontChoice> FwChooseFont(const QFont& initial, QWidget* parent,
                                         const FwFontDialogOptions& options = {});
