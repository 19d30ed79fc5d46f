#pragma once
// The words of a link as the page shows them, for a hot list title.

#include <string>

class PageModel;

// The text runs between the start of the first link to `href` and its end,
// joined by single spaces and cut to 255 characters; empty when the page has
// no such link or it holds no text (a picture alone).
std::string LinkTitle(const PageModel& page, const std::string& href);
