#pragma once
// The application's communication commands: Manual Dial (32771, 218),
// the Dialing dialog (33820), Hang Up, Auto Answer, the modem escape (32773),
// the break signal, the Phone Book and the port, modem, dial and host
// program set-up dialogs.

class CommandTarget;

void RegisterCommCommands(CommandTarget& app);

// Command 32773: the modem's escape "+++" with a second of silence before it,
// which brings a Hayes modem back to its command state without hanging up.
constexpr int kEscapeGuardMs = 1100;
