#pragma once
// Benchmark support for transfers: the pages the browser fetches (the line
// between the two ends is in LinePath.h).

#include <string>

namespace ulvtest {

// A page of HTML, as the browser fetches them.
inline std::string PageText(size_t size)
{
    std::string text = "<html><head><title>Bench page</title></head><body>\n";
    for (int line = 0; text.size() < size; ++line)
        text += "<p>Paragraph " + std::to_string(line) +
                ": the quick brown fox jumps over the lazy dog, <a href=\"next.htm\">next</a>.</p>\n";
    text.resize(size);
    return text;
}

} // namespace ulvtest
