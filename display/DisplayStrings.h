#pragma once
// Page text as Qt shows it: the bytes of a text run, or of a title or a form
// value whose encoding is judged from the bytes themselves.

#include <QString>

#include <string_view>

#include "display/core/DrawDevice.h"

QString DisplayString(DeviceText text);
QString DisplayString(std::string_view bytes);
