#pragma once
// The program's own pictures, drawn for it and compiled in from resources/icons:
// the desktop's icon theme is never asked, so the buttons look the same on
// every desktop, themed or not.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// Toolbar buttons are 32 by 31 pixels.
inline constexpr QSize kToolbarPictureSize{32, 31};

// One toolbar picture by its name (resources/icons/<name>.svg), at 32x31 and at
// twice that for high-dpi screens; a null icon for an unknown name.
QIcon ToolbarPicture(const QString& name);

// The program's own icon (window and About box), from its scalable drawing.
QIcon ProgramIcon();

// A drawing rendered at any size, transparent around it; null for an unknown name.
QImage RenderPicture(const QString& name, QSize size);
