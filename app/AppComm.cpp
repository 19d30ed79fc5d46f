#include "app/AppComm.h"

#include "app/core/AppState.h"
#include "app/CommInstance.h"

bool CommCarrierDetected()
{
    return CommExists() && TheComm().IsCarrierDetected() != 0;
}

void CommHangUp()
{
    CommObject& comm = TheComm();
    comm.FlushQueues();
    comm.SetPortOpen(0);
    for (int i = 0; i < 10 && comm.IsPortOpen(); ++i)
        comm.SetPortOpen(0);
    TheApp().connected = false;
}

void CommTypeKey(char c)
{
    // The tickle's line feed goes out like a key typed in the terminal.
    if (CommExists() && TheComm().IsPortOpen())
        TheComm().SendBytes(&c, 1);
}
