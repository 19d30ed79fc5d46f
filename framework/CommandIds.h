#pragma once
// The framework's own command ids, kept at their historical values because the
// menus, toolbars and accelerators of the program refer to them by number.

namespace FwCmd {
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePageSetup = 57605;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintPreview = 57608;
constexpr int EditCopy = 57634;
constexpr int EditFind = 57636;
constexpr int EditRepeat = 57640;  // Find Next
constexpr int EditSelectAll = 57642;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int HelpIndex = 57666;
constexpr int HelpUsing = 57667;
constexpr int ContextHelp = 57668;
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorz = 57651;
constexpr int WindowTileVert = 57652;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
} // namespace FwCmd
