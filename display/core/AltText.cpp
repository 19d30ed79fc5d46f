#include "display/core/AltText.h"

#include "document/core/HtmlElement.h"

std::string ShownAltText(const HtmlImage& image)
{
    std::string text = image.alt.empty() ? std::string(" ") : std::string(image.alt.view());
    if (image.skippedTooLarge)
        text += kSkippedPictureMark;
    return text;
}
