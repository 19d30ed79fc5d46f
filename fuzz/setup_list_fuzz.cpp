// Arbitrary bytes as setup.lst: at most 50 files, every line within its limit.
#include <cstdlib>
#include <sstream>
#include <string>

#include "setup/core/SetupList.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const ulv::setup::SetupList list = ulv::setup::ReadSetupList(in, "/install-disk");
    if (list.files.size() > ulv::setup::kMaxCopyFiles || list.defaultInstallDir.size() > 255)
        std::abort();
    return 0;
}
