#pragma once
// A fresh directory under the system's temporary directory for one test,
// removed with everything in it when the test ends. Names given to its
// helpers are relative to it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

class ScratchDir {
public:
    // `prefix` starts the directory's name, so a folder left behind by a
    // crashed test says whose it was.
    explicit ScratchDir(std::string_view prefix = "ulvane-test")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch directory");
        m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }

    // Writes `text` as the whole file, making the folders on its way.
    void Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file(File(name));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};

}  // namespace testsupport
