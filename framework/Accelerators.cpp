/*
 * Ties a key to a command through a Qt shortcut owned by the window. Each press asks `allowed`,
 * then the command's update state, before sending the command.
 */
#include "framework/Accelerators.h"

#include <QShortcut>
#include <QWidget>

#include "framework/FwApplication.h"

void AddAccelerator(QWidget* window, const QKeySequence& keys, int commandId, std::function<bool()> allowed)
{
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [commandId, allowed = std::move(allowed)] {
        FwApplication* app = FwApp();
        if (!app || (allowed && !allowed()))
            return;
        CmdUI ui;
        ui.id = commandId;
        app->UpdateCommandUI(ui);
        if (ui.enabled)
            app->SendCommand(commandId);
    });
}
