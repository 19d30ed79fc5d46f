#pragma once
// The files a transfer reads and writes, behind an interface so that engines
// stay free of I/O and tests and fuzzers can keep files in memory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport {

struct SourceFileInfo {
    int64_t size = 0;
    int64_t modified = 0;  // seconds since 1970
    unsigned mode = 0100644;
};

class FileStore {
public:
    virtual ~FileStore() = default;

    // Receiving. Size of an existing file of that name, -1 when there is none.
    virtual int64_t ExistingSize(const std::string& name) = 0;
    // Begins a new file (replacing any old one only when committed) or, with
    // resume, appends to the existing one.
    virtual bool BeginWrite(const std::string& name, bool resume) = 0;
    virtual bool Write(const uint8_t* data, size_t count) = 0;
    // keep: the file is complete and takes its name; otherwise a new file is
    // removed (a resumed file keeps what arrived, for the next resume).
    virtual bool EndWrite(bool keep) = 0;

    // Sending.
    virtual bool BeginRead(const std::string& path, SourceFileInfo& info) = 0;
    // Bytes read at offset, 0 at the end, -1 on error.
    virtual long ReadAt(int64_t offset, uint8_t* buffer, size_t max) = 0;
    virtual void EndRead() = 0;
};

} // namespace ulvport
