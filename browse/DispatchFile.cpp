#include "browse/DispatchFile.h"

#include <QString>

#include "app/core/AppState.h"
#include "framework/MessageBox.h"
#include "retrieval/FileHandOver.h"
#include "retrieval/MediaRules.h"

std::string SavedAsMessage(const std::string& address, const std::string& homeDir, const std::string& file)
{
    return address + " has been downloaded and saved as " + homeDir + "/cache/" + file;
}

void DispatchFile(const std::string& file, const std::string& address, bool fresh)
{
    const AppState& app = TheApp();
    const MediaChoice choice = ChooseMedia(file, app.settings.mediaPrograms, MediaOrder::LinkDispatch);
    if (!HandOverFile(choice, file, address, false, fresh))
        FwMessageBox(QString::fromStdString(SavedAsMessage(address, app.homeDir, file)));
}
