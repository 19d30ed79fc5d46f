// Arbitrary bytes as ulvane.ini: the reader keeps every field within its limit
// and the writer can always write what was read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const std::string dir = [] {
        char name[] = "/tmp/ulv-settings-fuzz-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    const std::string ini = dir + "/ulvane.ini";
    if (FILE* f = std::fopen(ini.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    AppSettings settings;
    ReadSettings(settings, ini);
    if (settings.homepageFile.size() > 127 || settings.dialPrefix.size() > 20 || settings.portNumber < 1
        || settings.portNumber > 4 || settings.redialCount < 1 || settings.redialCount > 999)
        std::abort();
    WriteSettings(settings, ini);
    return 0;
}
