#include "display/view/PageShortcuts.h"

#include <QApplication>
#include <QList>
#include <QWidget>

#include "framework/Accelerators.h"
#include "framework/CommandIds.h"
#include "resources/CommandIds.h"

namespace {

struct PageShortcut {
    int commandId;
    QList<QKeySequence> keys;
};

const QKeySequence kBackspace(Qt::Key_Backspace);

// Some platforms list Backspace among the Back keys; it has a shortcut of
// its own here, and two for one key would make both ambiguous.
QList<QKeySequence> BackKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    keys.removeAll(kBackspace);
    return keys;
}

const std::vector<PageShortcut>& Shortcuts()
{
    static const std::vector<PageShortcut> shortcuts{
        {Cmd::Previous, BackKeys()},
        {Cmd::Next, QKeySequence::keyBindings(QKeySequence::Forward)},
        {Cmd::Reload, QKeySequence::keyBindings(QKeySequence::Refresh)},
        {FwCmd::FileOpen, QKeySequence::keyBindings(QKeySequence::Open)},
        {FwCmd::FilePrint, QKeySequence::keyBindings(QKeySequence::Print)},
        {Cmd::OpenRemote, {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        // The page text: selecting, copying, finding.
        {FwCmd::EditCopy, QKeySequence::keyBindings(QKeySequence::Copy)},
        {FwCmd::EditSelectAll, QKeySequence::keyBindings(QKeySequence::SelectAll)},
        {FwCmd::EditFind, QKeySequence::keyBindings(QKeySequence::Find)},
        {FwCmd::EditRepeat, QKeySequence::keyBindings(QKeySequence::FindNext)},
        {Cmd::FindPrevious, QKeySequence::keyBindings(QKeySequence::FindPrevious)},
        // The next window (the terminal), as the toolbar button does.
        {Cmd::NextWindow, {QKeySequence(Qt::ALT | Qt::Key_T)}},
    };
    return shortcuts;
}

// A form field takes Backspace for its own text; a button or a list with the
// focus must not send the user back either. The form controls live on the
// canvas, a child of the view: the focus may be on the view or one of its
// own children (the canvas, the scroll bars), never deeper.
bool FocusOutsideFormControls(const QWidget& view)
{
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == &view || focus->parentWidget() == &view;
}

} // namespace

void AddPageShortcuts(QWidget& view)
{
    for (const PageShortcut& shortcut : Shortcuts())
        for (const QKeySequence& keys : shortcut.keys)
            AddAccelerator(&view, keys, shortcut.commandId);
    AddAccelerator(&view, kBackspace, Cmd::Previous,
                   [&view] { return FocusOutsideFormControls(view); });
}

QString WithPageShortcut(int id, const QString& text)
{
    for (const PageShortcut& shortcut : Shortcuts())
        if (shortcut.commandId == id && !shortcut.keys.isEmpty())
            return text + '\t' + shortcut.keys.first().toString(QKeySequence::NativeText);
    return text;
}
