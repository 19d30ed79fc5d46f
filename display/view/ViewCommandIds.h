#pragma once
// Command ids of the page window that the shared command table does not
// carry. They keep their historical numbers, as the menus name them.

namespace PageCmd {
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
constexpr int SaveAsHtml = 33830;
} // namespace PageCmd

// Scroll request codes of the view's scroll handlers.
namespace ScrollCode {
constexpr int LineUp = 0;      // line left for the horizontal bar
constexpr int LineDown = 1;    // line right
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
constexpr int Top = 6;         // left end
constexpr int Bottom = 7;      // right end
constexpr int EndScroll = 8;
// The history's restore: apply the pending position and repaint later.
constexpr int ApplyPending = 10;
} // namespace ScrollCode
