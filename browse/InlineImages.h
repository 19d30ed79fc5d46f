#pragma once
// The fetch of a page's missing pictures after it is shown (the view's
// command 32801): one host transfer per picture in document order, the page
// laid out again after each one that arrives, Stop Transfer ending the run.

#include <string>

#include "retrieval/RetrievalContext.h"

class CPagoraView;
struct HtmlImage;

void FetchInlineImages(const RetrievalContext& retrieval, CPagoraView& view);

// The same run over the pictures an earlier run left on the host for their
// size, this time without the limit (Load Skipped Pictures).
void FetchSkippedPictures(const RetrievalContext& retrieval, CPagoraView& view);
bool HasSkippedPictures(const CPagoraView& view);

// Loads `file` (a bare name in `cacheDir` or a path) into the image's bitmap
// with the picture decoder (GIF, BMP, PNG, JPEG, WebP). True when it loaded.
bool LoadImageFile(HtmlImage& image, const std::string& cacheDir, const std::string& file);

// "Downloading <k> of <n> images ... ", the total right-aligned in two places.
std::string ImageProgressText(int k, int n);
