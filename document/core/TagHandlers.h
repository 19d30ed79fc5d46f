#pragma once
// Classifying a tag and running the handler its name calls for.

#include <string>

class PageModel;
struct HtmlElement;

// Sets the element's type from its tag text (a prefix match against the tag
// names, in an order where no name hides behind a shorter prefix of it) and
// runs the tag's handler: links, images, fonts, forms and the parse modes.
void ClassifyTag(PageModel& model, HtmlElement& element, const std::string& tagText);
