// Arbitrary line input to the B+ terminal, downloading or uploading: it must
// neither crash nor hang, must give up in bounded time once the line goes
// quiet, and may report a download's success only with a file kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/EngineFeed.h"
#include "tests/ulvport/transfer/MemoryFileStore.h"
#include "ulvport/core/transfer/BPlusTerminal.h"

using namespace ulvport;
using namespace ulvport::bplus;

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
    TerminalOptions options;
    options.role = (mode & 1) ? TerminalOptions::Role::Upload : TerminalOptions::Role::Download;
    if (mode & 2)
        options.fileName = "given";
    BPlusTerminal terminal(store, options, 0);
    ulvfuzz::FeedThenSilence(terminal, data, size, chunk, [](size_t) { return 7; });
    bool download = options.role == TerminalOptions::Role::Download;
    if (download && terminal.Status() == kTransferSuccess && terminal.StoredNames().size() != 1)
        abort();
    return 0;
}
