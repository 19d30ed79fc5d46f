#pragma once
// The four toolbar layouts: command ids in order, 0 for a separator. A
// separator's width is 6 pixels unless the layout gives another.

#include <span>

#include "app/core/AppState.h"

struct ToolbarEntry {
    int id;        // command id, 0 for a separator
    int width = 6; // separators only
};

// Index of the separator that carries the address list in the layouts that show it.
constexpr int kAddressSlotIndex = 8;
constexpr int kAddressListWidth = 262;
constexpr int kAddressListDropHeight = 150;
constexpr int kToolbarButtonSize = 38;
constexpr int kToolbarHeight = 45;

std::span<const ToolbarEntry> ToolbarLayoutEntries(FrameServices::ToolbarLayout layout);
