#include "ulvport/core/transfer/FileNameSafety.h"

#include <cctype>

namespace ulvport {

std::string BareFileName(const std::string& received)
{
    size_t cut = received.find_last_of("/\\");
    std::string base = cut == std::string::npos ? received : received.substr(cut + 1);
    std::string clean;
    for (char c : base) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            clean += c;
    }
    // A drive prefix such as "c:" says where, not what.
    if (clean.size() >= 2 && clean[1] == ':' && std::isalpha(static_cast<unsigned char>(clean[0])))
        clean = clean.substr(2);
    if (clean.size() > 127)
        clean.resize(127);
    if (clean.empty() || clean == "." || clean == "..")
        clean = "received.dat";
    return clean;
}

std::string PathBaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace ulvport
