#pragma once
// The session log: what the terminal receives, written to a file as text
// lines (escapes removed) or as the raw bytes. Writes go through a buffer of
// our own and reach the file whenever it fills, when the owner flushes (the
// line gone quiet) and when the log stops, so a flood costs few writes and
// nothing received is left out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ulvport/core/capture/CaptureTextFilter.h"

namespace ulvport {

class SessionCapture {
public:
    enum class Form { Text, Raw };

    SessionCapture() = default;
    ~SessionCapture() { Stop(); }
    SessionCapture(const SessionCapture&) = delete;
    SessionCapture& operator=(const SessionCapture&) = delete;

    // Opens (and empties) the file; false when it cannot be written. A log
    // already running is stopped first.
    bool Start(const std::string& path, Form form);
    // Writes out everything, the text line not yet ended included, and closes
    // the file. False when a write failed at any time during the log.
    bool Stop();
    bool Running() const { return m_file != nullptr; }
    Form CurrentForm() const { return m_form; }
    const std::string& Path() const { return m_path; }
    // A write to the file has failed: what follows is not all there.
    bool Failed() const { return m_failed; }

    void Record(const uint8_t* data, size_t count, bool vt52);
    // What is held so far goes to the file (a text line not yet ended stays).
    void Flush();

private:
    static constexpr size_t kFlushAt = 64 * 1024;
    void WritePending();

    std::FILE* m_file = nullptr;
    Form m_form = Form::Text;
    std::string m_path;
    std::string m_pending;
    CaptureTextFilter m_filter;
    bool m_failed = false;
};

}  // namespace ulvport
