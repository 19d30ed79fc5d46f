#pragma once
// Fetches through the host program on the program's comm object, with the
// calling convention every caller shares: the received files land in the
// cache directory, the transfer window style 1, the progress text in the
// status bar before the wait begins.

#include <optional>
#include <string>

#include "retrieval/RetrievalContext.h"
#include "retrieval/core/HostExchange.h"

// What one fetch asks beyond the usual: a size limit for what the host sends,
// and a report that takes the fetch's messages instead of message boxes.
struct FetchOptions {
    std::optional<std::int64_t> largestFile;
    ExchangeReport* report = nullptr;
};

// 1 when `file` arrived in the cache directory and is not empty, else 0 (the
// user has been told why). `busy` is the caller's.
int HostFetch(const RetrievalContext& context, const std::string& url, const std::string& file,
              const FetchOptions& options = {});
int HostPost(const RetrievalContext& context, const std::string& url, const std::string& file,
             const std::string& data);

// `busy` on and `stopRequested` off for the scope's life, with the command
// states refreshed at once so Stop Transfer is available before the wait.
class RetrievalScope {
public:
    explicit RetrievalScope(SessionState& session);
    ~RetrievalScope();
    RetrievalScope(const RetrievalScope&) = delete;
    RetrievalScope& operator=(const RetrievalScope&) = delete;

private:
    SessionState& m_session;
};

// Enables and disables the toolbar's and menus' commands for the current
// state now, rather than on the next idle moment.
void RefreshCommandStates();

// The cache file of `address`, when the index has it and the cache is in use.
std::optional<std::string> LookupCache(const RetrievalContext& context, const std::string& address);
// A new cache file name for `address` (empty when none is left); with
// `useLocalCache` off, a known address keeps its old name.
std::string NewCacheName(const RetrievalContext& context, const std::string& address, bool useLocalCache);
// Records a fetched file in the index.
void RecordInCache(const RetrievalContext& context, const std::string& address, const std::string& file);

// Sets `progressText` (cut to 255 characters), shows it, fetches `address`
// into `file` with HostFetch.
int FetchIntoCache(const RetrievalContext& context, const std::string& address, const std::string& file,
                   const std::string& progressText, const FetchOptions& options = {});

// The same for a form posted with `data` through HostPost.
int PostIntoCache(const RetrievalContext& context, const std::string& address, const std::string& file,
                  const std::string& data, const std::string& progressText);

// "Downloading HTML file: <address> from internet ... "
std::string PageProgressText(const std::string& address);
