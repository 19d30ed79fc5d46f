#pragma once
// The application's own way to its comm object (the rooms get it in their
// contexts). The application owns the object and installs it here at
// start-up, for the whole run; nothing is created here.

#include "ulvport/CCommXfrTrm.h"
#include "ulvport/CommObject.h"

// The installed object; there must be one.
CommObject& TheComm();
bool CommExists();
// The application's own object, or nullptr when it goes.
void InstallTheComm(CommObject* comm);
