#pragma once
// The host settings the command lines use, taken from the application's
// settings (or given directly by tests).

#include <cstddef>
#include <optional>
#include <string>

#include "state/core/HostProgram.h"

// Each text is cut to 21 characters when used; empty means the default of the
// host type.
struct HostCommandSettings {
    std::optional<HostProgram> program = HostProgram::lynx;  // none: no host program chosen
    std::string prefix;           // hostCommandPrefix, sent before every fetch
    std::string suffix;           // hostCommandSuffix, sent after the removal
    std::string downloadCommand;  // hostDownloadCommand, "sz" when empty
    std::string removeCommand;    // hostRemoveCommand, "rm -f" / "del" when empty
    bool compressPages = false;   // ulvagent -z: documents come gzipped as FILE.gz
};

constexpr size_t kMaxHostSettingLength = 21;
