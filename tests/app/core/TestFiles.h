#pragma once
// Scratch directories and whole-file reads for the settings tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "state/core/AppSettings.h"
#include "tests/support/ScratchDir.h"

namespace testfiles {

using testsupport::ScratchDir;

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string DefaultListing()
{
    const std::string text = ReadAll(std::string(APP_CORE_FIXTURES) + "/default-ulvane.ini");
    EXPECT_FALSE(text.empty()) << "fixture default-ulvane.ini missing";
    return text;
}

// The reader stores face names in lower case.
inline void LowerCaseFaces(AppSettings& settings)
{
    for (FontSetting& f : settings.fonts)
        for (char& c : f.font.faceName)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
}

} // namespace testfiles
