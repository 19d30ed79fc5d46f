#pragma once
// Small text rules shared by the settings reader and writer: ASCII-only case
// changes, the C library's decimal conversion, and the 255-character pieces
// in which configuration lines are read.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// Only A..Z and a..z change; every other byte stays as it is.
void AsciiLowerInPlace(std::string& text);
void AsciiUpperInPlace(std::string& text);

// As strtol(text, nullptr, 10): leading white space and a sign are allowed,
// conversion stops at the first non-digit, no digits give 0, and a value out
// of range saturates instead of overflowing.
long DecimalValue(std::string_view text);

// value brought into lo..hi.
int ClampToRange(long value, int lo, int hi);

bool StartsWith(std::string_view text, std::string_view prefix);

// At most limit characters of text.
std::string Cut(std::string_view text, std::size_t limit);

// text without its last character (empty text stays empty).
std::string_view WithoutLastChar(std::string_view text);

// Reads a stream the way fgets with a 256-byte buffer does: each piece is at
// most 255 bytes and ends after a line feed when one comes before the limit.
// In text mode a carriage return right before a line feed is dropped, so
// "\r\n" lines read like "\n" lines; raw mode hands back the bytes unchanged.
class ConfigLineReader {
public:
    static constexpr std::size_t kPieceLimit = 255;
    enum class Mode { Text, Raw };

    ConfigLineReader(std::istream& in, Mode mode) : m_in(in), m_mode(mode) {}

    // The next piece, or false at the end of the stream.
    bool Next(std::string& piece);

private:
    std::istream& m_in;
    Mode m_mode;
};
