#pragma once
// The text an image shows in place of its picture: its alternative text, and
// for a picture left on the host for its size a mark that says so (the Load
// Skipped Pictures command fetches it).

#include <string>

struct HtmlImage;

inline constexpr const char* kSkippedPictureMark = " [picture too large, not fetched]";

std::string ShownAltText(const HtmlImage& image);
