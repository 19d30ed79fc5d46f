#include <gtest/gtest.h>

#include <sstream>

#include "document/core/save/TextLines.h"

namespace {

std::vector<std::string> Pieces(const std::string& text)
{
    std::istringstream in(text);
    TextLineReader reader(in);
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.Next(piece))
        pieces.push_back(piece);
    return pieces;
}

TEST(TextLines, CarriageReturnBeforeLineFeedIsDropped)
{
    EXPECT_EQ(Pieces("one\r\ntwo\rthree\n\r\nlast"),
              (std::vector<std::string>{"one\n", "two\rthree\n", "\n", "last"}));
}

TEST(TextLines, LongLinesComeIn255CharacterPieces)
{
    const std::string line(600, 'x');
    EXPECT_EQ(Pieces(line + "\r\n"),
              (std::vector<std::string>{std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x') + "\n"}));
}

TEST(TextLines, LineFeedThatFitsIsPartOfThePiece)
{
    EXPECT_EQ(Pieces(std::string(254, 'a') + "\r\nb"),
              (std::vector<std::string>{std::string(254, 'a') + "\n", "b"}));
}

}  // namespace
