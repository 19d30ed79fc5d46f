#pragma once
// Reads a text file the way the page copy needs it: at most 255 characters at
// a time, each piece ending after its line feed or at the limit, with a
// carriage return dropped when a line feed follows it.

#include <istream>
#include <string>

class TextLineReader {
public:
    static constexpr std::size_t kMaxPiece = 255;

    explicit TextLineReader(std::istream& in) : m_in(in) {}

    // The next piece into `line`; false at the end of the file.
    bool Next(std::string& line);

private:
    std::istream& m_in;
};
