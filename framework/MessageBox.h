#pragma once
// Message boxes with fixed texts. Tests install a responder that records the
// text and answers at once, since a modal box would wait for a person.

#include <QString>
#include <functional>

class QWidget;

enum class MbButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MbIcon { None, Information, Warning, Question, Error };

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows `text` (a "\n" is a line break) and returns IDOK, IDCANCEL, IDYES or IDNO.
// The caption is the program's name unless one is given.
int FwMessageBox(const QString& text, MbButtons buttons = MbButtons::Ok,
                 MbIcon icon = MbIcon::None, QWidget* parent = nullptr, const QString& caption = QString());

// The caption of every box (the program's name).
void SetMessageBoxTitle(const QString& title);

using MessageBoxResponder = std::function<int(const QString& text, MbButtons buttons)>;
// Installs a responder in place of the real box; an empty one restores the box.
void SetMessageBoxResponder(MessageBoxResponder responder);
