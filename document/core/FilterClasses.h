#pragma once
// Character classes of the filtered edit control: a typed character is
// accepted when its class and the control's mask share a bit.

#include <cstdint>

constexpr std::uint16_t kClassControl = 0xF000;  // codes below 32
constexpr std::uint16_t kClassDigit = 0x1000;
constexpr std::uint16_t kClassLetter = 0x2000;   // ASCII letters
constexpr std::uint16_t kClassOther = 0x4000;
constexpr std::uint16_t kClassDialSign = 0x8000; // '#', '*', ',' and '-'

constexpr std::uint16_t kMaskAnyText = 0xF080;   // text, date and url fields, text areas
constexpr std::uint16_t kMaskDigitsOnly = 0x1080; // int and float fields

std::uint16_t FilterCharClass(unsigned char c);
bool FilterAccepts(std::uint16_t allowedClasses, unsigned char c);
