// Arbitrary line input to the Kermit receiver (and sender): it must neither
// crash nor hang, must finish within its retry budget once time runs on, and
// a file it reports received must be one the policy allows, whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/EngineFeed.h"
#include "tests/ulvport/transfer/MemoryFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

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
    kermit::SessionOptions session;
    session.sevenBitLine = mode & 2;
    session.window = 1 + (mode >> 4);
    session.maxPacketLength = mode & 4 ? 94 : 9024;
    std::unique_ptr<TransferEngine> engine;
    kermit::KermitReceiver* receiver = nullptr;
    if (mode & 1) {
        kermit::SenderOptions options;
        options.paths = {"f"};
        options.session = session;
        engine = std::make_unique<kermit::KermitSender>(store, options, 0);
    } else {
        kermit::ReceiverOptions options;
        options.session = session;
        if (mode & 8)
            options.policy.acceptedNames = {"wanted.htm"};
        auto owned = std::make_unique<kermit::KermitReceiver>(store, options, 0);
        receiver = owned.get();
        engine = std::move(owned);
    }
    ulvfuzz::FeedThenSilence(*engine, data, size, chunk, [](size_t) { return 7; });
    if (receiver) {
        for (const std::string& name : receiver->StoredNames()) {
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                abort();
            if ((mode & 8) && name != "wanted.htm")
                abort();
        }
        if (receiver->Status() == kTransferSuccess && receiver->StoredNames().empty())
            abort();
    }
    return 0;
}
