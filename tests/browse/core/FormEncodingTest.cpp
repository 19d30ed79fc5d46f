// The form encoding, character class by character class.

#include <gtest/gtest.h>

#include <string>

#include "browse/core/FormEncoding.h"

namespace {

struct EncodingCase {
    std::string text;
    std::string encoded;
};

class FormEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncoding, WritesEachCharacterAsTabled)
{
    EXPECT_EQ(EncodeFormValue(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormEncoding,
    ::testing::Values(EncodingCase{"a b&c", "a+b%26c"}, EncodingCase{"\t\n\r", "%09%0A%0D"},
                      EncodingCase{"!\"#$%&'()+,-/:;<=>?", "%21%22%23%24%25%26%27%28%29%2B%2C%2D%2F%3A%3B%3C%3D%3E%3F"},
                      EncodingCase{"[\\]^`{|}~", "%5B%5C%5D%5E%60%7B%7C%7D%7E"},
                      // Letters, digits, full stop, underscore, asterisk, at sign stay.
                      EncodingCase{"Az09._*@", "Az09._*@"},
                      // Other control characters and bytes from 128 on stay as they are.
                      EncodingCase{std::string("\x01\x1b\x7f\x80\xe9\xff", 6), std::string("\x01\x1b\x7f\x80\xe9\xff", 6)},
                      EncodingCase{"", ""}, EncodingCase{"007", "007"}));

TEST(FormEncodingBound, IsNeverMoreThanThreeTimesTheText)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_LE(EncodeFormValue(all).size(), 3 * all.size());
    EXPECT_EQ(EncodeFormValue(std::string(100, '"')).size(), 300u);
}

} // namespace
