#include "document/core/FilterClasses.h"

std::uint16_t FilterCharClass(unsigned char c)
{
    if (c < 32)
        return kClassControl;
    if (c >= '0' && c <= '9')
        return kClassDigit;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return kClassLetter;
    if (c == '#' || c == '*' || c == ',' || c == '-')
        return kClassDialSign;
    return kClassOther;
}

bool FilterAccepts(std::uint16_t allowedClasses, unsigned char c)
{
    return (FilterCharClass(c) & allowedClasses) != 0;
}
