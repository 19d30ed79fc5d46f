#pragma once
// Writes an indexed picture as an 8-bit, bottom-up, uncompressed BMP file
// image whose colour table holds exactly the picture's colours.

#include "gif2bmp/core/Gif2Bmp.h"
#include "gif2bmp/core/IndexedPicture.h"

BmpFileImage WriteIndexedBmp(const IndexedPicture& picture);
