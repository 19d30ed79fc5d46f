/*
 * Takes characters directly from the stream buffer; a last piece without a line feed is still
 * returned.
 */
#include "document/core/save/TextLines.h"

bool TextLineReader::Next(std::string& line)
{
    line.clear();
    std::streambuf* buffer = m_in.rdbuf();
    if (!buffer)
        return false;
    constexpr int kEnd = std::char_traits<char>::eof();
    while (line.size() < kMaxPiece) {
        int c = buffer->sbumpc();
        if (c == kEnd)
            break;
        // The pair is stored as one character and counts once towards the limit.
        if (c == '\r' && buffer->sgetc() == '\n')
            c = buffer->sbumpc();
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}
