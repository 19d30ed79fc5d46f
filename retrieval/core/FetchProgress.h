#pragma once
// What the status bar says while a fetched file arrives: the bytes received,
// of the size the sender announced, and the rate since the file began to
// arrive. A new text is due at most every half second.

#include <cstdint>
#include <optional>
#include <string>

// "Received 12,345 of 67,890 bytes (18%), 4,321 bytes/s"; without a known
// size (negative) the "of" part is left out, without a rate the rate.
std::string FetchProgressText(std::int64_t bytesDone, std::int64_t announcedSize,
                              std::optional<std::int64_t> bytesPerSecond);

class FetchProgressMeter {
public:
    static constexpr std::uint64_t kIntervalMs = 500;

    // The receive stands at `bytesDone` of `announcedSize` (negative:
    // unknown) at `nowMs`. A text when one is due: the first once the size
    // is known or bytes have come, then no sooner than kIntervalMs after the
    // one before.
    std::optional<std::string> Update(std::int64_t bytesDone, std::int64_t announcedSize, std::uint64_t nowMs);
    // The receive has ended at `bytesDone`: the last text, due whatever the
    // time, so the status bar never stays at a count the file went past.
    // None when nothing was shown.
    std::optional<std::string> Final(std::int64_t bytesDone, std::int64_t announcedSize, std::uint64_t nowMs);

private:
    std::string TextAt(std::int64_t bytesDone, std::int64_t announcedSize, std::uint64_t nowMs);

    bool m_started = false;
    std::uint64_t m_startMs = 0;
    std::int64_t m_startBytes = 0;  // a resumed file starts past 0
    std::uint64_t m_shownMs = 0;
};
