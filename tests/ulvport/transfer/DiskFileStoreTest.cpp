// Received files on the disk: written beside their final name and renamed
// over it only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/RenameTrace.h"
#include "tests/support/ScratchDir.h"
#include "ulvport/core/transfer/DiskFileStore.h"

using ulvport::DiskFileStore;

namespace {

bool Receive(DiskFileStore& store, const std::string& name, const std::string& bytes, bool keep)
{
    return store.BeginWrite(name, false) &&
           store.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) && store.EndWrite(keep);
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ReceiveOverAnOldCopy(const std::string& dir)
{
    DiskFileStore store(dir);
    Receive(store, "logo.gif", "old", true);
    Receive(store, "logo.gif", "new", true);
}
const rename_trace::TracedAction kReceiveOverAnOldCopy("receive-over-an-old-copy", ReceiveOverAnOldCopy);

TEST(DiskFileStore, AFileNotKeptLeavesTheOldOneAndNoPart)
{
    testsupport::ScratchDir dir;
    DiskFileStore store(dir.path());
    ASSERT_TRUE(Receive(store, "logo.gif", "old", true));
    EXPECT_FALSE(Receive(store, "logo.gif", "half", false));
    EXPECT_EQ(Read(dir.File("logo.gif")), "old");
    EXPECT_FALSE(dir.Has(".logo.gif.part"));
}

TEST(DiskFileStore, AReceivedFileIsOnTheDiskBeforeItReplacesTheOld)
{
    testsupport::ScratchDir dir;
    rename_trace::ExpectEverySourceSyncedBeforeItsRename("receive-over-an-old-copy", dir.path());
}

} // namespace
