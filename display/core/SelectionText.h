#pragma once
// The selected page text as plain text, written by the rules of Save as
// ASCII (without the page's address), with "\n" line ends for the clipboard.

#include <string>

#include "display/core/TextSelection.h"

class FormControlState;
class PageModel;

std::string SelectedText(PageModel& model, const PlacedText& text, const TextSelection& selection,
                         const FormControlState& controls);
