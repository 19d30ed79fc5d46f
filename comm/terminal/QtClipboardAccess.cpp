#include "comm/terminal/QtClipboardAccess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* Board()
{
    return QGuiApplication::clipboard();
}

} // namespace

bool QtClipboardAccess::HasText()
{
    const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
    return data && data->hasText();
}

bool QtClipboardAccess::Open()
{
    return Board() != nullptr;
}

bool QtClipboardAccess::Empty()
{
    Board()->clear();
    return true;
}

bool QtClipboardAccess::SetText(const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    Board()->setText(text);
    // The desktop may refuse to take the data; it then still holds something else.
    return Board()->text() == text;
}

std::optional<std::string> QtClipboardAccess::GetText()
{
    const QMimeData* data = Board()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

bool QtClipboardAccess::Close()
{
    return true;
}
