// Lines "row N" ending in CR LF, from..to: a screenful (or more) to scroll.
#pragma once

#include <string>

namespace ulvtest {

inline std::string Numbered(int from, int to)
{
    std::string out;
    for (int i = from; i <= to; ++i)
        out += "row " + std::to_string(i) + "\r\n";
    return out;
}

}  // namespace ulvtest
