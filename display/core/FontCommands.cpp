// The font commands of the page view.
#include "display/core/FontCommands.h"

#include <algorithm>

const FontCommand* FindFontCommand(int commandId)
{
    for (const FontCommand& command : kFontCommands)
        if (command.id == commandId) return &command;
    return nullptr;
}

int ChoosePageFont(PageLayout& layout, const FontCommand& command, PageFontChooser& chooser,
                   ChildControlHost& controls)
{
    FontSetting& setting = layout.FontSettingOf(command.slot);
    const std::optional<ChosenFont> chosen = chooser.Choose(setting.font, command.prompt);
    if (!chosen) return 0;
    setting.font = chosen->font;
    PageFontObject& object = layout.PageFontObjects().Object(command.slot);
    object.Delete();
    if (!object.Create(setting.font)) return 0;
    setting.size = static_cast<std::int16_t>(chosen->pointSizeTenths / 10);
    layout.m_relayoutPending = 1;
    for (int i = 0; i < layout.m_editCount; ++i) controls.ShowControl(kFirstEditId + i, false);
    for (int i = 0; i < layout.m_buttonCount; ++i) controls.ShowControl(kFirstButtonId + i, false);
    for (int i = 0; i < layout.m_listCount; ++i) controls.ShowControl(kFirstListId + i, false);
    return 1;
}

bool RunFontCommand(PageLayout& layout, int commandId, PageFontChooser& chooser,
                    ChildControlHost& controls)
{
    const FontCommand* command = FindFontCommand(commandId);
    if (command == nullptr) return false;
    if (!ChoosePageFont(layout, *command, chooser, controls)) return true;
    const int edits = std::min<int>(layout.m_editCount, kMaxEdits);
    if (command->slot == FontSlot::Normal) {
        const LogFont& font = layout.FontObject(FontSlot::Normal).Record();
        for (int i = 0; i < edits; ++i)
            if (layout.m_editKind[i] == kEditKindField) controls.SetControlFont(kFirstEditId + i, font);
        for (int i = 0; i < layout.m_buttonCount; ++i) controls.SetControlFont(kFirstButtonId + i, font);
        for (int i = 0; i < layout.m_listCount; ++i) controls.SetControlFont(kFirstListId + i, font);
    } else if (command->slot == FontSlot::FixedWidth) {
        const LogFont& font = layout.FontObject(FontSlot::FixedWidth).Record();
        for (int i = 0; i < edits; ++i)
            if (layout.m_editKind[i] == kEditKindTextArea) controls.SetControlFont(kFirstEditId + i, font);
    }
    controls.InvalidateView();
    return true;
}
