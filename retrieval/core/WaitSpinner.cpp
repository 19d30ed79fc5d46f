/*
 * Turns a text spinner whose current shape is kept only in the last character of the caller's
 * string.
 */
#include "retrieval/core/WaitSpinner.h"

void WaitSpinner::Begin(std::string& progressText)
{
    // The padding keeps size() - 2 below from wrapping around.
    while (progressText.size() < 2)
        progressText += ' ';
    progressText.replace(progressText.size() - 2, 2, " -");
}

void WaitSpinner::Advance(std::string& progressText)
{
    if (progressText.empty())
        return;
    char& c = progressText.back();
    switch (c) {
    case '-': c = '\\'; break;
    case '\\': c = '|'; break;
    case '|': c = '/'; break;
    case '/': c = '-'; break;
    // A text that does not end in a spinner shape stays as it is.
    default: break;
    }
}
