#include "display/DisplayStrings.h"

#include "display/core/DisplayText.h"

QString DisplayString(DeviceText text)
{
    const std::u16string utf16 = DecodeForDisplay(text);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

QString DisplayString(std::string_view bytes) { return DisplayString(DeviceText{bytes, EncodingOf(bytes)}); }
