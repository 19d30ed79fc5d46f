#pragma once
// Feeds a transfer engine arbitrary line input in chunks, taking its output
// after each, then lets time run on in silence. Aborts when the engine claims
// more input than it was given, does not finish in bounded time once the
// line has gone quiet, or names a moment for its next Tick that has already
// come after that Tick (a driver would wake for it again and again).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvfuzz {

inline void TickChecked(ulvport::TransferEngine& engine, uint64_t now)
{
    engine.Tick(now);
    const uint64_t due = engine.TickDueAtMs();
    if (due != 0 && due <= now)
        abort();
}

// `stepMs(offset)` is the time that passes after the chunk starting at `offset`.
template <typename StepMs>
void FeedThenSilence(ulvport::TransferEngine& engine, const uint8_t* data, size_t size, size_t chunk, StepMs stepMs)
{
    uint64_t now = 0;
    for (size_t offset = 0; offset < size && !engine.Finished(); offset += chunk) {
        size_t count = std::min(chunk, size - offset);
        if (engine.Receive(data + offset, count, now) > count)
            abort();
        engine.TakeOutput(4096, now);
        now += stepMs(offset);
        TickChecked(engine, now);
    }
    for (int step = 0; step < 100000 && !engine.Finished(); ++step) {
        now += 1000;
        TickChecked(engine, now);
        engine.TakeOutput(4096, now);
    }
    if (!engine.Finished() || engine.Status() == ulvport::kTransferRunning)
        abort();
}

} // namespace ulvfuzz
