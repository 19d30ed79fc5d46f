#pragma once
// Pictures for layout tests: a loaded 24-bit bitmap of a given size, or a
// picture object whose file failed to load.

#include <memory>

#include "document/core/PageModel.h"

class CPageDibFile;

std::shared_ptr<CPageDibFile> AttachPicture(PageModel& model, int nthImage, int width, int height);
std::shared_ptr<CPageDibFile> AttachEmptyPicture(PageModel& model, int nthImage);
