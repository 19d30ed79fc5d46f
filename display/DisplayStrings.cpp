#include "display/DisplayStrings.h"

#include "display/core/DisplayText.h"

QString DisplayString(DeviceText text)
{
    QString shown(static_cast<qsizetype>(text.bytes.size()), Qt::Uninitialized);
    const std::size_t units = DecodeForDisplayInto(text, reinterpret_cast<char16_t*>(shown.data()));
    shown.truncate(static_cast<qsizetype>(units));
    return shown;
}

QString DisplayString(std::string_view bytes) { return DisplayString(DeviceText{bytes, EncodingOf(bytes)}); }
