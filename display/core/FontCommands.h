#pragma once
// The Options > Font commands of the page view: one per page font slot, each
// showing the font dialog with its own prompt, then re-fonting the form
// controls that use the slot.

#include <array>
#include <optional>
#include <string_view>

#include "display/core/ChildControlHost.h"
#include "display/core/PageLayout.h"

struct FontCommand {
    int id;
    const char* menuText;
    const char* prompt;
    FontSlot slot;
};

inline constexpr std::array<FontCommand, 8> kFontCommands = {{
    {32781, "&Normal...", "Choose font for normal text", FontSlot::Normal},
    {32784, "Header&1...", "Choose font for header1", FontSlot::Header1},
    {32785, "Header&2...", "choose font for header2", FontSlot::Header2},
    {32786, "Header&3...", "Choose font for header3", FontSlot::Header3},
    {32787, "Header&4...", "Choose font for header4", FontSlot::Header4},
    {32788, "Header&5...", "Choose font for header5", FontSlot::Header5},
    {32789, "Header&6...", "Choose font for header6", FontSlot::Header6},
    {32782, "&Preformatted...", "Choose font for preformatted text", FontSlot::FixedWidth},
}};

const FontCommand* FindFontCommand(int commandId);

struct ChosenFont {
    LogFont font;            // the edited record (effects left as they were)
    int pointSizeTenths = 0;
};

// The font dialog: screen fonts only, no effects, started from `initial`.
class PageFontChooser {
public:
    virtual ~PageFontChooser() = default;
    virtual std::optional<ChosenFont> Choose(const LogFont& initial, std::string_view prompt) = 0;
};

// 1 when a new font was taken: the slot's record and point size are
// replaced, the font object remade, a re-layout requested and every form
// control hidden until the layout places it again. Cancel changes nothing.
int ChoosePageFont(PageLayout& layout, const FontCommand& command, PageFontChooser& chooser,
                   ChildControlHost& controls);

// The whole command: the dialog, then the new normal font for input fields,
// buttons and lists, or the new fixed-width font for text areas, and a
// repaint. Returns false for an id that is not a font command.
bool RunFontCommand(PageLayout& layout, int commandId, PageFontChooser& chooser,
                    ChildControlHost& controls);
