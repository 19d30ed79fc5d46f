#include "browse/DispatchFile.h"

#include <QString>

#include "framework/MessageBox.h"
#include "retrieval/FileHandOver.h"
#include "retrieval/MediaRules.h"
#include "retrieval/core/AddressText.h"

std::string SavedAsMessage(const std::string& address, const std::string& homeDir, const std::string& file)
{
    return address + " has been downloaded and saved as " + homeDir + "/cache/" + file;
}

std::string NotAPageMessage(const std::string& address)
{
    return address + " is not a page, and no viewer program is set for it.";
}

void DispatchFile(const RetrievalContext& retrieval, const std::string& file, const std::string& address, bool fresh)
{
    const MediaChoice choice = ChooseMedia(file, retrieval.settings.mediaPrograms, MediaOrder::LinkDispatch);
    if (HandOverFile(retrieval.handOver, choice, file, address, false, fresh))
        return;
    // A local file stays where it is: it was never downloaded, nor is it read here.
    const std::string message =
        IsLocalAddress(address) ? NotAPageMessage(address) : SavedAsMessage(address, retrieval.session.homeDir, file);
    FwMessageBox(QString::fromStdString(message));
}

void DispatchFormAnswer(const RetrievalContext& retrieval, const std::string& file, const std::string& address)
{
    const MediaChoice choice = ChooseMedia(file, retrieval.settings.mediaPrograms, MediaOrder::LinkDispatch);
    HandOverFile(retrieval.handOver, choice, file, address, false, true);
}
