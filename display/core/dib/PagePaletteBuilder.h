#pragma once
// Adds the colours of a bitmap's colour table to the page's shared palette:
// each colour once per table (a colour that an earlier entry of the same
// table already has is left out), never past 256 entries in all.

class CPageDib;
class PagePalette;

void MakePalette(CPageDib& bitmap, PagePalette& palette);
