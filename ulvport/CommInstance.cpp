/*
 * Keeps the program's single comm object in a function-local static pointer: TheComm builds it on
 * demand, and would build a new one after DestroyTheComm.
 */
#include "ulvport/CommInstance.h"

#include <memory>

namespace {
std::unique_ptr<CommObject>& Instance()
{
    static std::unique_ptr<CommObject> comm;
    return comm;
}
} // namespace

CommObject& TheComm()
{
    auto& comm = Instance();
    if (!comm) {
        comm = std::make_unique<CommObject>();
        comm->setObjectName("SaxCommObject");
    }
    return *comm;
}

bool CommExists()
{
    return Instance() != nullptr;
}

void DestroyTheComm()
{
    Instance().reset();
}
