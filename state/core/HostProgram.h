#pragma once
// The program on the host that fetches pages for us.

enum class HostProgram { ulvagent, lynx, www, vax_www, vax_lynx };

inline bool IsVaxProgram(HostProgram p) { return p == HostProgram::vax_lynx || p == HostProgram::vax_www; }
