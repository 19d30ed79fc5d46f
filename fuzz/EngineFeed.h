#pragma once
// Feeds a transfer engine arbitrary line input in chunks, taking its output
// after each, then lets time run on in silence. Aborts when the engine claims
// more input than it was given, or does not finish in bounded time once the
// line has gone quiet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvfuzz {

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
        engine.Tick(now);
    }
    for (int step = 0; step < 100000 && !engine.Finished(); ++step) {
        now += 1000;
        engine.Tick(now);
        engine.TakeOutput(4096, now);
    }
    if (!engine.Finished() || engine.Status() == ulvport::kTransferRunning)
        abort();
}

} // namespace ulvfuzz
