#include "retrieval/RemoteFetch.h"

#include <QDir>
#include <QString>

#include "app/core/HostExchangeContext.h"
#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "retrieval/CommHostLine.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/CacheNaming.h"
#include "ulvport/CommInstance.h"

namespace {

constexpr int kTransferWindowForFetches = 1;

// Received files land in the current directory; a file dialog may have moved it.
void EnterCacheDirectory()
{
    QDir::setCurrent(QString::fromStdString(TheApp().CacheDir()));
}

} // namespace

int HostFetch(const std::string& url, const std::string& file)
{
    EnterCacheDirectory();
    CommHostLine line;
    AppState& app = TheApp();
    return HostFetch(line, HostExchangeContext(app), app.CacheDir(), url, file);
}

int HostPost(const std::string& url, const std::string& file, const std::string& data)
{
    EnterCacheDirectory();
    CommHostLine line;
    AppState& app = TheApp();
    return HostPost(line, HostExchangeContext(app), app.CacheDir(), url, file, data);
}

void RefreshCommandStates()
{
    if (FwApplication* app = FwApp(); app && app->MainFrame())
        app->MainFrame()->UpdateIdleActions();
}

RetrievalScope::RetrievalScope()
{
    TheApp().busy = true;
    TheApp().stopRequested = false;
    RefreshCommandStates();
}

RetrievalScope::~RetrievalScope()
{
    TheApp().busy = false;
    RefreshCommandStates();
}

std::optional<std::string> LookupCache(const std::string& address)
{
    const AppState& app = TheApp();
    EnterCacheDirectory();
    return CacheLookup(app.CacheDir(), address, app.settings.useLocalCache);
}

std::string NewCacheName(const std::string& address, bool useLocalCache)
{
    EnterCacheDirectory();
    return CacheNewName(TheApp().CacheDir(), address, useLocalCache);
}

void RecordInCache(const std::string& address, const std::string& file)
{
    CacheRecord(TheApp().CacheDir(), address, file);
}

int FetchIntoCache(const std::string& address, const std::string& file, const std::string& progressText)
{
    if (file.empty())
        return 0;
    AppState& app = TheApp();
    TheComm().SetTransferWindow(kTransferWindowForFetches);
    app.progressText = progressText.substr(0, kMaxAddressLength);
    Frame().SetStatusText(app.progressText);
    return HostFetch(address, file);
}

std::string PageProgressText(const std::string& address)
{
    return "Downloading HTML file: " + address + " from internet ... ";
}
