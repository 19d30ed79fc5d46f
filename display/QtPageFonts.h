#pragma once
// Page font records and Qt fonts: the record's face, pixel height, weight,
// italic and underline as a QFont, and a font-dialog choice back as a record.

#include <QFont>

#include "state/core/FontRecords.h"

QFont QFontFromLogFont(const LogFont& record);

// The font dialog's choice as a record: the height a character of that
// point size has at `dpi`; underline and strike-out stay as in `base`.
LogFont LogFontFromQFont(const QFont& font, const LogFont& base, int dpi);
// Point size of a record at `dpi` (the record's height is pixels when negative).
double PointSizeOfLogFont(const LogFont& record, int dpi);
