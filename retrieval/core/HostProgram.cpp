#include "retrieval/core/HostProgram.h"

#include "retrieval/core/AddressText.h"

HostProgram HostProgramFromName(std::string_view name)
{
    struct Entry {
        const char* word;
        HostProgram program;
    };
    static const Entry entries[] = {{"ulvagent", HostProgram::Ulvagent}, {"lynx", HostProgram::Lynx},
                                    {"www", HostProgram::Www},           {"vax_lynx", HostProgram::VaxLynx},
                                    {"vax_www", HostProgram::VaxWww}};
    for (const Entry& e : entries)
        if (name.size() == std::string_view(e.word).size() && StartsWithNoCase(name, e.word))
            return e.program;
    return HostProgram::None;
}
