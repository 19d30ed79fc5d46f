#include "retrieval/core/FetchProgress.h"

#include "ulvport/core/transfer/TransferEngine.h"

namespace {

std::string Grouped(std::int64_t value)
{
    return ulvport::GroupedDigits(value < 0 ? 0 : static_cast<uintmax_t>(value), ',');
}

} // namespace

std::string FetchProgressText(std::int64_t bytesDone, std::int64_t announcedSize,
                              std::optional<std::int64_t> bytesPerSecond)
{
    std::string text = "Received " + Grouped(bytesDone);
    if (announcedSize >= 0) {
        text += " of " + Grouped(announcedSize) + " bytes";
        if (announcedSize > 0) {
            const std::int64_t done = bytesDone < announcedSize ? bytesDone : announcedSize;
            text += " (" + std::to_string(done * 100 / announcedSize) + "%)";
        }
    } else {
        text += " bytes";
    }
    if (bytesPerSecond)
        text += ", " + Grouped(*bytesPerSecond) + " bytes/s";
    return text;
}

std::optional<std::string> FetchProgressMeter::Update(std::int64_t bytesDone, std::int64_t announcedSize,
                                                      std::uint64_t nowMs)
{
    if (!m_started) {
        if (announcedSize < 0 && bytesDone <= 0)
            return std::nullopt;
        m_started = true;
        m_startMs = m_shownMs = nowMs;
        m_startBytes = bytesDone;
        return FetchProgressText(bytesDone, announcedSize, std::nullopt);
    }
    if (nowMs < m_shownMs + kIntervalMs)
        return std::nullopt;
    return TextAt(bytesDone, announcedSize, nowMs);
}

std::optional<std::string> FetchProgressMeter::Final(std::int64_t bytesDone, std::int64_t announcedSize,
                                                     std::uint64_t nowMs)
{
    if (!m_started)
        return std::nullopt;
    return TextAt(bytesDone, announcedSize, nowMs);
}

std::string FetchProgressMeter::TextAt(std::int64_t bytesDone, std::int64_t announcedSize, std::uint64_t nowMs)
{
    m_shownMs = nowMs;
    const std::uint64_t elapsed = nowMs > m_startMs ? nowMs - m_startMs : 0;
    const std::int64_t moved = bytesDone > m_startBytes ? bytesDone - m_startBytes : 0;
    std::optional<std::int64_t> rate;
    if (elapsed > 0)
        rate = static_cast<std::int64_t>(static_cast<std::uint64_t>(moved) * 1000 / elapsed);
    return FetchProgressText(bytesDone, announcedSize, rate);
}
