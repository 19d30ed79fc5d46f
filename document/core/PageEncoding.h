#pragma once
// The encoding of a page's bytes and their text in UTF-8, which is what the
// tokenizer reads: the byte order mark, else a <meta charset> or http-equiv
// Content-Type in the page's first 1024 bytes, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252. Encodings other than UTF-8 and Windows-1252
// are converted with iconv; bytes they cannot read become U+FFFD. The page's
// own bytes are never changed.

#include <cstddef>
#include <string>
#include <string_view>

struct PageText {
    std::string encoding;    // "UTF-8", "windows-1252", or the iconv name used ("KOI8-R", "CP932", ...)
    bool isConverted = false;
    std::string converted;   // the UTF-8 text, when it had to be converted
    std::string_view own;    // else the page's own bytes (after a byte order mark)

    std::string_view Text() const { return isConverted ? std::string_view(converted) : own; }
};

// The encoding a label of the standard names, as an iconv name ("UTF-8" and
// "windows-1252" for the two read here), or empty for an unknown label.
std::string EncodingForLabel(std::string_view label);

// The label a <meta> in the first 1024 bytes declares, or empty.
std::string DeclaredCharset(std::string_view bytes);

// The whole page as UTF-8. The result's text is `bytes` itself when no
// conversion was needed, so `bytes` must outlive it.
PageText DecodePageText(std::string_view bytes);

bool IsValidUtf8Text(std::string_view bytes);
