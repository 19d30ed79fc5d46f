#pragma once
// The one comm object of the run: created on first use (start-up does that),
// destroyed at exit. Every room that talks to the line reaches it here.

#include "ulvport/CCommXfr.h"

// The class of the instance; it grows into the terminal class when that exists.
using CommObject = CCommXfr;

CommObject& TheComm();
bool CommExists();
void DestroyTheComm();
