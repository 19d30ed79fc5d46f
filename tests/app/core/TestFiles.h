#pragma once
// Scratch directories and whole-file reads for the settings tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "app/core/AppSettings.h"

namespace testfiles {

// A fresh directory under the system's temporary directory, removed again.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("ulv-app-core-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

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
