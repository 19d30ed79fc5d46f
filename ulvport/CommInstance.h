#pragma once
// The one comm object of the run: created on first use (start-up does that),
// destroyed at exit. Every room that talks to the line reaches it here.

#include "ulvport/CCommXfrTrm.h"

// The class of the instance: the comm object with its terminal.
using CommObject = CCommXfrTrm;

CommObject& TheComm();
bool CommExists();
void DestroyTheComm();
