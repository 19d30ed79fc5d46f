#include "framework/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}

QString& Title()
{
    static QString title;
    return title;
}
} // namespace

void SetMessageBoxTitle(const QString& title) { Title() = title; }

void SetMessageBoxResponder(MessageBoxResponder responder)
{
    Responder() = std::move(responder);
}

int FwMessageBox(const QString& text, MbButtons buttons, MbIcon icon, QWidget* parent, const QString& caption)
{
    if (Responder())
        return Responder()(text, buttons);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    if (!caption.isEmpty())
        box.setWindowTitle(caption);
    else
        box.setWindowTitle(Title().isEmpty() ? QApplication::applicationName() : Title());
    box.setText(text);
    switch (icon) {
    case MbIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MbIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MbIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MbIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MbIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case MbButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MbButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MbButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MbButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}
