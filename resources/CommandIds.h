#pragma once
// Command ids of the program's menus, toolbars and accelerators. They keep
// their historical numbers: the toolbar layouts and other rooms name them.

#include "framework/CommandIds.h"

namespace Cmd {
// Pages and history
constexpr int OpenRemote = 32790;
constexpr int HomePage = 32791;
constexpr int Previous = 32792;
constexpr int Next = 32793;
constexpr int HotSite = 32804;
constexpr int Reload = 32806;
constexpr int StopTransfer = 32818;
constexpr int FetchInlineImages = 32801; // internal: fetch the page's missing images
constexpr int CreateFormControls = 32802; // internal: make the page's form controls
constexpr int EditHtmlSource = 33810;
constexpr int EditConfigFile = 33812;
constexpr int EditHotList = 33832;
constexpr int SaveAsHtml = 33830;
constexpr int LoadInlineImages = 32810;
constexpr int UseLocalCache = 32798;
constexpr int CleanCacheOnExit = 33831;
constexpr int UseUlvagent = 33800;
constexpr int UseLynx = 33801;
constexpr int UseWww = 33802;
constexpr int UseVaxLynx = 33835;
constexpr int UseVaxWww = 33834;
constexpr int CleanLocalCache = 32803;
constexpr int BatchDownload = 33803;
constexpr int SetupHomepage = 33823;
constexpr int SetupHotList = 33833;
constexpr int LargestPicture = 33900;       // the size limit of the inline image run
constexpr int LoadSkippedPictures = 33901;  // fetch the pictures the limit left on the host
constexpr int CompressPagesOnHost = 33902;  // ulvagent -z
constexpr int FindPrevious = 33910;         // the find bar's text, backwards

// Communications
constexpr int ManualDial = 32771;
constexpr int AutoAnswer = 32772;
constexpr int ModemOperation = 32773;
constexpr int HangUp = 32774;
constexpr int ComPortSetup = 32794;
constexpr int PhoneBook = 32795;
constexpr int ModemSetup = 32805;
constexpr int TerminalPhoneBook = 32817;
constexpr int Download = 33787;
constexpr int Upload = 33788;
constexpr int SetBreak = 33806;
constexpr int ClearBreak = 33807;
constexpr int NextWindow = 33813;
constexpr int DialSetup = 33821;
constexpr int HostProgramSetup = 33824;
constexpr int DialDialog = 218;
constexpr int DialerDialog = 33820;

// Options
constexpr int SaveSettingsOnExit = 33808;
constexpr int TransferDialogNone = 33828;
constexpr int TransferDialogSimple = 33827;
constexpr int TransferDialogComprehensive = 33829;
constexpr int TickleNone = 33819;
constexpr int Tickle10Seconds = 33814;
constexpr int Tickle30Seconds = 33815;
constexpr int Tickle1Minute = 33816;
constexpr int Tickle5Minutes = 33817;
constexpr int Tickle10Minutes = 33818;

// Phone book window
constexpr int PhoneBookSave = 200;
constexpr int PhoneBookClose = 201;
constexpr int PhoneBookInsert = 202;
constexpr int PhoneBookModify = 203;
constexpr int PhoneBookDelete = 204;
constexpr int PhoneBookDial = 205;

// Controls
constexpr int AddressList = 32900;
} // namespace Cmd

// Window timers by id.
namespace TimerId {
constexpr int Tickle = 3;
constexpr int Dialer = 5;
} // namespace TimerId
