#pragma once
// Files kept in memory, for engine tests and the fuzzer.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ulvport/core/transfer/FileStore.h"

namespace ulvtest {

class MemoryFileStore : public ulvport::FileStore {
public:
    std::map<std::string, std::string> files;    // committed files
    std::string writing;                          // the file being received
    std::vector<std::string> log;                 // begin/end events

    int64_t ExistingSize(const std::string& name) override
    {
        auto found = files.find(name);
        return found == files.end() ? -1 : static_cast<int64_t>(found->second.size());
    }
    bool BeginWrite(const std::string& name, bool resume) override
    {
        m_name = name;
        m_resume = resume;
        writing = resume ? files[name] : std::string();
        log.push_back((resume ? "resume " : "begin ") + name);
        return true;
    }
    bool Write(const uint8_t* data, size_t count) override
    {
        writing.append(reinterpret_cast<const char*>(data), count);
        return true;
    }
    bool EndWrite(bool keep) override
    {
        log.push_back((keep ? "keep " : "drop ") + m_name);
        if (keep || m_resume)
            files[m_name] = writing;
        writing.clear();
        return keep;
    }
    bool BeginRead(const std::string& path, ulvport::SourceFileInfo& info) override
    {
        auto found = files.find(path);
        if (found == files.end())
            return false;
        m_reading = found->second;
        info.size = static_cast<int64_t>(m_reading.size());
        info.modified = 1000000000;
        return true;
    }
    long ReadAt(int64_t offset, uint8_t* buffer, size_t max) override
    {
        if (offset >= static_cast<int64_t>(m_reading.size()))
            return 0;
        size_t n = std::min(max, m_reading.size() - static_cast<size_t>(offset));
        m_reading.copy(reinterpret_cast<char*>(buffer), n, static_cast<size_t>(offset));
        return static_cast<long>(n);
    }
    void EndRead() override {}

private:
    std::string m_name;
    bool m_resume = false;
    std::string m_reading;
};

} // namespace ulvtest
