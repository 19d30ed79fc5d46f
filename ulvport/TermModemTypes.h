// The modem types the comm object offers: common Hayes-compatible modems,
// each with its identifier and the command that makes it answer calls.
#pragma once

#include <span>
#include <string>

namespace ulvport {

struct ModemType {
    int id;
    const char* name;
    const char* autoAnswerCommand;  // empty for a direct connection
};

std::span<const ModemType> ModemTypes();
// The type with that identifier; the first (generic Hayes) for an unknown one.
const ModemType& ModemTypeById(int id);

}  // namespace ulvport
