#pragma once
// Two engines back to back in memory with simulated time.

#include <algorithm>
#include <string>

#include "NoisyChannel.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvtest {

// Moves bytes between the two engines in slices of `slice` bytes until both
// have finished; time advances 20 ms a round.
inline void RunPair(ulvport::TransferEngine& sender, ulvport::TransferEngine& receiver, size_t slice = 4096,
                    NoisyChannel* forward = nullptr, NoisyChannel* backward = nullptr,
                    uint64_t* clock = nullptr, int cancelReceiverAfterBytes = -1)
{
    uint64_t localClock = 0;
    uint64_t& now = clock ? *clock : localClock;
    for (int round = 0; round < 200000 && !(sender.Finished() && receiver.Finished()); ++round) {
        std::string data = sender.TakeOutput(slice, now);
        if (forward)
            data = forward->Pass(data);
        for (size_t i = 0; i < data.size(); i += slice)
            receiver.Receive(reinterpret_cast<const uint8_t*>(data.data()) + i,
                             std::min(slice, data.size() - i), now);
        std::string answer = receiver.TakeOutput(slice, now);
        if (backward)
            answer = backward->Pass(answer);
        sender.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
        if (cancelReceiverAfterBytes >= 0 && receiver.Progress().sessionBytes >= cancelReceiverAfterBytes)
            receiver.Cancel(ulvport::kTransferCancelledByProgram, now);
        if (data.empty() && answer.empty())
            now += 20;
        sender.Tick(now);
        receiver.Tick(now);
    }
}

} // namespace ulvtest
