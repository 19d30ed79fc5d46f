/*
 * Collects received bytes, filtered or raw, in m_pending and hands them to the file in large
 * pieces. Start must succeed before Record has an effect. Write errors are only noted in m_failed,
 * which lasts until the next successful Start and decides what Stop returns.
 */
#include "ulvport/core/capture/SessionCapture.h"

namespace ulvport {

bool SessionCapture::Start(const std::string& path, Form form)
{
    Stop();
    m_file = std::fopen(path.c_str(), "wbe");
    if (!m_file)
        return false;
    m_path = path;
    m_form = form;
    m_filter = CaptureTextFilter();
    m_pending.clear();
    m_failed = false;
    return true;
}

void SessionCapture::Record(const uint8_t* data, size_t count, bool vt52)
{
    if (!m_file || count == 0)
        return;
    if (m_form == Form::Raw) {
        m_pending.append(reinterpret_cast<const char*>(data), count);
    } else {
        m_filter.SetVt52(vt52);
        m_filter.Feed(data, count, m_pending);
    }
    if (m_pending.size() >= kFlushAt)
        WritePending();
}

void SessionCapture::WritePending()
{
    if (!m_pending.empty() && std::fwrite(m_pending.data(), 1, m_pending.size(), m_file) != m_pending.size())
        m_failed = true;
    // Emptied even after a failed write, so the buffer cannot grow without bound on a full disk.
    m_pending.clear();
}

void SessionCapture::Flush()
{
    if (!m_file)
        return;
    WritePending();
    if (std::fflush(m_file) != 0)
        m_failed = true;
}

bool SessionCapture::Stop()
{
    if (!m_file)
        return !m_failed;
    if (m_form == Form::Text)
        m_filter.Finish(m_pending);
    WritePending();
    // Closing flushes the C library's own buffer, so a write error may first appear here.
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

}  // namespace ulvport
