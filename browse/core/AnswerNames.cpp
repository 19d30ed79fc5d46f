#include "browse/core/AnswerNames.h"

namespace {

std::string NextName(const char* prefix, std::uint16_t& counter)
{
    std::string name = prefix + std::to_string(counter) + ".htm";
    counter = static_cast<std::uint16_t>(counter + 1);
    return name;
}

} // namespace

std::string NextFormResultName(std::uint16_t& counter) { return NextName("post", counter); }

std::string NextImageMapAnswerName(std::uint16_t& counter) { return NextName("imap", counter); }

std::string ServerMapAddress(const std::string& address, int dx, int dy)
{
    return address + "?" + std::to_string(dx) + "," + std::to_string(dy);
}
