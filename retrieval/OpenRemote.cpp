#include "retrieval/OpenRemote.h"

#include <QString>

#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/TypedAddress.h"
#include "retrieval/ui/GoToSiteDialog.h"

const char* const kModemBusyMessage = "Modem is busy, please wait !";

namespace {

std::optional<std::string> AskForAddress(const std::string& lastAddress)
{
    QWidget* parent = FwApp() ? FwApp()->MainFrame() : nullptr;
    GoToSiteDialog dialog(lastAddress, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Address();
}

} // namespace

std::function<std::optional<std::string>(const std::string&)>& GoToSiteAnswer()
{
    static std::function<std::optional<std::string>(const std::string&)> answer;
    return answer;
}

void OpenRemote(const RetrievalContext& context)
{
    SessionState& session = context.session;
    if (session.busy) {
        FwMessageBox(kModemBusyMessage);
        return;
    }
    const auto& answer = GoToSiteAnswer();
    const std::optional<std::string> typed =
        answer ? answer(session.lastRemoteAddress) : AskForAddress(session.lastRemoteAddress);
    if (!typed)
        return;
    session.lastRemoteAddress = typed->substr(0, 255);
    const TypedAddress address = ReadTypedAddress(*typed);
    if (!address.page.accepted) {
        FwMessageBox(QString::fromStdString(address.page.refusal));
        return;
    }
    OpenAddress(context, address.page.address, false);
    // The target is looked for only on the page that address opened.
    if (!address.fragment.empty() && session.currentAddress == address.page.address && context.handOver.showTarget)
        context.handOver.showTarget(address.fragment);
}
