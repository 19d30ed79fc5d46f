#include "app/CommInstance.h"

#include <cstdio>
#include <cstdlib>

namespace {
CommObject* installed = nullptr;
} // namespace

CommObject& TheComm()
{
    if (!installed) {
        std::fputs("TheComm(): the application has no comm object\n", stderr);
        std::abort();
    }
    return *installed;
}

bool CommExists()
{
    return installed != nullptr;
}

void InstallTheComm(CommObject* comm)
{
    installed = comm;
}
