#pragma once
// Test support for transfers against lrzsz on a pseudo-terminal: scratch
// directories, file contents, and the browser's way of starting a receive
// (read up to the first ZDLE, then hand over).

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "LinePump.h"
#include "ulvport/core/line/ExecLine.h"

namespace ulvtest {

namespace fs = std::filesystem;

inline std::string RandomContent(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    return data;
}

inline std::string TextContent(size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog @\r\n";
    text.resize(size);
    return text;
}

inline void WriteFile(const fs::path& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A fresh directory, made the current one while the object lives.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/ulvzm-XXXXXX";
        path = mkdtemp(pattern);
        m_previous = fs::current_path();
        fs::current_path(path);
    }
    ~ScratchDir()
    {
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Files of the directory other than those under sub-directories.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path path;

private:
    fs::path m_previous;
};

// Reads the line the way the browser's wait loop does, up to and including the
// first ZDLE; returns what came with it afterwards (to be fed to the receiver first).
inline std::string ReadUntilZdle(ulvport::ByteLine& line, std::string* before = nullptr, uint64_t limitMs = 10000)
{
    uint64_t end = NowMs() + limitMs;
    while (NowMs() < end) {
        pollfd waiter{line.PollFd(), POLLIN, 0};
        if (poll(&waiter, 1, 100) <= 0)
            continue;
        uint8_t buffer[4096];
        long n = line.Read(buffer, sizeof buffer);
        if (n < 0)
            break;
        std::string chunk(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        size_t zdle = chunk.find('\x18');
        if (zdle == std::string::npos) {
            if (before)
                *before += chunk;
            continue;
        }
        if (before)
            *before += chunk.substr(0, zdle);
        return chunk.substr(zdle + 1);
    }
    return {};
}

// Waits for text to appear on the line (a shell prompt, a marker).
inline bool WaitForText(ulvport::ByteLine& line, const std::string& text, std::string& seen, uint64_t limitMs = 10000)
{
    uint64_t end = NowMs() + limitMs;
    while (NowMs() < end && seen.find(text) == std::string::npos) {
        pollfd waiter{line.PollFd(), POLLIN, 0};
        if (poll(&waiter, 1, 100) <= 0)
            continue;
        uint8_t buffer[4096];
        long n = line.Read(buffer, sizeof buffer);
        if (n < 0)
            break;
        seen.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    return seen.find(text) != std::string::npos;
}

} // namespace ulvtest
