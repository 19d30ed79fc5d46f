#include "display/view/LargestPicture.h"

#include <QInputDialog>

#include "display/CPagoraView.h"
#include "resources/CommandIds.h"

std::optional<int> AskLargestPictureKb(QWidget* parent, int currentKb)
{
    bool ok = false;
    const int kb = QInputDialog::getInt(parent, "Largest Picture to Fetch",
                                        "Pictures larger than this many kilobytes stay on the host\n"
                                        "(0 fetches every picture):",
                                        currentKb, 0, SettingLimits::kLargestPictureKbMax, 10, &ok);
    if (!ok)
        return std::nullopt;
    return kb;
}

void BindLargestPicture(CPagoraView& view)
{
    int& setting = view.Context().settings.largestPictureKb;
    view.OnCommand(Cmd::LargestPicture, [&view, &setting] {
        if (std::optional<int> kb = AskLargestPictureKb(&view, setting))
            setting = *kb;
    });
    view.OnUpdate(Cmd::LargestPicture, [&setting](CmdUI& ui) { ui.SetCheck(setting > 0); });
}
