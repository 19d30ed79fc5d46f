#include "retrieval/RemoteFetch.h"

#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "retrieval/CommHostLine.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/CacheNaming.h"
#include "retrieval/core/HostExchangeContext.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

constexpr int kTransferWindowForFetches = 1;

void ShowFetchProgress(const RetrievalContext& context, const std::string& progressText)
{
    SessionState& session = context.session;
    context.comm.SetTransferWindow(kTransferWindowForFetches);
    session.progressText = progressText.substr(0, kMaxAddressLength);
    context.frame.SetStatusText(session.progressText);
}

} // namespace

int HostFetch(const RetrievalContext& context, const std::string& url, const std::string& file,
              const FetchOptions& options)
{
    CommHostLine line(context.comm, context.frame);
    ExchangeContext exchange = HostExchangeContext(context.session, context.settings);
    exchange.largestFile = options.largestFile;
    exchange.report = options.report;
    return HostFetch(line, exchange, context.session.CacheDir(), url, file);
}

int HostPost(const RetrievalContext& context, const std::string& url, const std::string& file,
             const std::string& data)
{
    CommHostLine line(context.comm, context.frame);
    return HostPost(line, HostExchangeContext(context.session, context.settings), context.session.CacheDir(), url,
                    file, data);
}

void RefreshCommandStates()
{
    if (FwApplication* app = FwApp(); app && app->MainFrame())
        app->MainFrame()->UpdateIdleActions();
}

RetrievalScope::RetrievalScope(SessionState& session) : m_session(session)
{
    m_session.busy = true;
    m_session.stopRequested = false;
    RefreshCommandStates();
}

RetrievalScope::~RetrievalScope()
{
    m_session.busy = false;
    RefreshCommandStates();
}

std::optional<std::string> LookupCache(const RetrievalContext& context, const std::string& address)
{
    return CacheLookup(context.session.CacheDir(), address, context.settings.useLocalCache);
}

std::string NewCacheName(const RetrievalContext& context, const std::string& address, bool useLocalCache)
{
    return CacheNewName(context.session.CacheDir(), address, useLocalCache);
}

void RecordInCache(const RetrievalContext& context, const std::string& address, const std::string& file)
{
    CacheRecord(context.session.CacheDir(), address, file);
}

int FetchIntoCache(const RetrievalContext& context, const std::string& address, const std::string& file,
                   const std::string& progressText, const FetchOptions& options)
{
    if (file.empty())
        return 0;
    ShowFetchProgress(context, progressText);
    return HostFetch(context, address, file, options);
}

int PostIntoCache(const RetrievalContext& context, const std::string& address, const std::string& file,
                  const std::string& data, const std::string& progressText)
{
    if (file.empty())
        return 0;
    ShowFetchProgress(context, progressText);
    return HostPost(context, address, file, data);
}

std::string PageProgressText(const std::string& address)
{
    return "Downloading HTML file: " + address + " from internet ... ";
}
