#pragma once
// The pieces both installer dialogs are made of: lines of text and one OK button.

#include <QStringList>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace ulv::setup {

// Gives the dialog a column layout holding the given lines.
QVBoxLayout* AddTextLines(QDialog& dialog, const QStringList& lines);

// Adds the OK button, the dialog's default, centred below what is there.
QPushButton* AddOkButton(QVBoxLayout& layout);

}  // namespace ulv::setup
