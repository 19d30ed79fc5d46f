#pragma once
// The bytes of the page being parsed, up to (not including) the first zero
// byte. Reading at or past the end yields zero, as the terminator would, so
// no look-ahead can leave the buffer.

#include <cstddef>

#include "document/core/HtmlLexical.h"

struct PageBytes {
    const char* data = nullptr;
    std::size_t size = 0;

    unsigned char At(std::size_t p) const
    {
        return p < size ? static_cast<unsigned char>(data[p]) : 0;
    }

    // A '<' followed by a letter, by '/' and a letter, or by '!', where the
    // two bytes after it are both non-zero.
    bool IsTagStart(std::size_t p) const
    {
        if (At(p) != '<' || At(p + 1) == 0 || At(p + 2) == 0)
            return false;
        const unsigned char next = At(p + 1);
        return IsAsciiLetter(next) || next == '!' || (next == '/' && IsAsciiLetter(At(p + 2)));
    }
};
