#pragma once
// The application's uses of the one comm object: the hang-up question at exit,
// Hang Up, and the tickle's typed line feed.

bool CommCarrierDetected();
// Empties both queues and closes the port, retrying while it still reports open.
void CommHangUp();
// Types a character into the comm window as if it came from the keyboard.
void CommTypeKey(char c);
