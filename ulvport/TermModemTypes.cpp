/*
 * Holds the fixed table of modem types and looks entries up by identifier.
 */
#include "ulvport/TermModemTypes.h"

#include <array>

namespace ulvport {

namespace {

// Answer on the first ring: register S0 set to 1.
constexpr const char* kAnswerOnFirstRing = "ATS0=1\r";

// The first entry doubles as the fallback of ModemTypeById, so the generic type must stay in
// front. Raising the array size without adding an entry would leave one with null strings.
constexpr std::array<ModemType, 10> kModemTypes = {{
    {0, "Hayes Compatible", kAnswerOnFirstRing},
    {1, "Hayes Smartmodem 2400", kAnswerOnFirstRing},
    {2, "Hayes Optima 28.8", kAnswerOnFirstRing},
    {3, "U.S. Robotics Sportster", kAnswerOnFirstRing},
    {4, "U.S. Robotics Courier", kAnswerOnFirstRing},
    {5, "Practical Peripherals", kAnswerOnFirstRing},
    {6, "Zoom V.34", kAnswerOnFirstRing},
    {7, "Supra FAXModem", kAnswerOnFirstRing},
    {8, "Rockwell-based modem", kAnswerOnFirstRing},
    {9, "Direct connection (no modem)", ""},
}};

}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const ModemType> ModemTypes() { return kModemTypes; }

const ModemType& ModemTypeById(int id)
{
    for (const ModemType& type : kModemTypes) {
        if (type.id == id)
            return type;
    }
    return kModemTypes.front();
}

}  // namespace ulvport
