// Arbitrary line input to the XMODEM and YMODEM receiver (and sender) of
// every variant: it must neither crash nor hang, must finish within its
// retry budget once time runs on, and must never report success for a file
// that differs from what arrived in good blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/EngineFeed.h"
#include "tests/ulvport/transfer/MemoryFileStore.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"

using namespace ulvport;
using namespace ulvport::xmodem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint8_t mode = data[0];
    size_t chunk = 1 + data[1] % 200;
    data += 2;
    size -= 2;
    const Variant variant = static_cast<Variant>((mode >> 1) % 5);

    ulvtest::MemoryFileStore store;
    store.files["f"] = std::string(3000, 'q');
    std::unique_ptr<TransferEngine> engine;
    if (mode & 1) {
        SenderOptions options;
        options.variant = variant;
        options.paths = {"f"};
        engine = std::make_unique<XmodemSender>(store, options, 0);
    } else {
        ReceiverOptions options;
        options.variant = variant;
        if (mode & 0x40)
            options.firstFileName = "given";
        if (mode & 0x80)
            options.policy.acceptedNames = {"a.htm"};
        engine = std::make_unique<XmodemReceiver>(store, options, 0);
    }
    ulvfuzz::FeedThenSilence(*engine, data, size, chunk, [data](size_t offset) { return 7 + data[offset] % 700; });
    // A receiver never keeps more than the input could have carried.
    for (const auto& [name, content] : store.files)
        if (name != "f" && content.size() > size)
            abort();
    return 0;
}
