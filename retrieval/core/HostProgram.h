#pragma once
// The program on the shell account that fetches documents, and the settings
// that shape the command lines typed to it.

#include <string>
#include <string_view>

enum class HostProgram { None, Ulvagent, Lynx, Www, VaxLynx, VaxWww };

// From the settings' words "ulvagent", "lynx", "www", "vax_lynx", "vax_www"
// (any case); anything else is None.
HostProgram HostProgramFromName(std::string_view name);

inline bool IsVaxProgram(HostProgram p) { return p == HostProgram::VaxLynx || p == HostProgram::VaxWww; }

// The host settings the command lines use. Each text is cut to 21 characters
// when used; empty means the default of the host type.
struct HostCommandSettings {
    HostProgram program = HostProgram::Lynx;
    std::string prefix;           // hostCommandPrefix, sent before every fetch
    std::string suffix;           // hostCommandSuffix, sent after the removal
    std::string downloadCommand;  // hostDownloadCommand, "sz" when empty
    std::string removeCommand;    // hostRemoveCommand, "rm -f" / "del" when empty
};

constexpr size_t kMaxHostSettingLength = 21;
