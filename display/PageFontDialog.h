#pragma once
// The font dialog behind the page font commands: Qt's own font dialog with
// the prompt as its title, started from the slot's font, without the effects
// (underline and strike-out) choices.

#include "display/core/FontCommands.h"

class QWidget;

class PageFontDialog : public PageFontChooser {
public:
    PageFontDialog(QWidget* parent, int screenDpi) : m_parent(parent), m_dpi(screenDpi) {}
    std::optional<ChosenFont> Choose(const LogFont& initial, std::string_view prompt) override;

private:
    QWidget* m_parent;
    int m_dpi;
};
