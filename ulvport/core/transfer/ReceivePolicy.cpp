#include "ulvport/core/transfer/ReceivePolicy.h"

#include <algorithm>
#include <cctype>

namespace ulvport {
namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> ReceivePolicy::StoredNameFor(const std::string& bare) const
{
    if (acceptedNames.empty())
        return bare;
    for (const std::string& accepted : acceptedNames)
        if (SameName(accepted, bare))
            return accepted;
    return std::nullopt;
}

bool ReceivePolicy::MayResume(const std::string& stored) const
{
    return !resumeOnlyName || SameName(*resumeOnlyName, stored);
}

bool ReceivePolicy::TooLarge(std::int64_t announcedSize) const
{
    return largestSize && announcedSize > *largestSize;
}

} // namespace ulvport
