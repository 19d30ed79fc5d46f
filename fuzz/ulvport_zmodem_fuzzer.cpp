// Arbitrary line input to the ZMODEM receiver (and sender): it must neither
// crash nor hang, must finish within its retry budget once time runs on, and
// may only report success for content that arrived in good frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/EngineFeed.h"
#include "tests/ulvport/transfer/MemoryFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint8_t mode = data[0];
    size_t chunk = 1 + data[1] % 64;
    data += 2;
    size -= 2;

    ulvtest::MemoryFileStore store;
    store.files["f"] = std::string(3000, 'q');
    std::unique_ptr<TransferEngine> engine;
    if (mode & 1) {
        zmodem::SenderOptions options;
        options.paths = {"f"};
        options.resume = mode & 4;
        engine = std::make_unique<zmodem::ZmodemSender>(store, options, 0);
    } else {
        zmodem::ReceiverOptions options;
        options.zdleAlreadySeen = mode & 2;
        if (mode & 8)
            options.firstFileName = "given";
        engine = std::make_unique<zmodem::ZmodemReceiver>(store, options, 0);
    }
    ulvfuzz::FeedThenSilence(*engine, data, size, chunk, [](size_t) { return 7; });
    return 0;
}
