#include "browse/LinkActivation.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>

#include "browse/DispatchFile.h"
#include "browse/LinkMenu.h"
#include "browse/core/LinkText.h"
#include "display/CPagoraView.h"
#include "framework/MessageBox.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

const char* const kMailNotSupportedMessage = "mailto: is not supported in current release!";

namespace {

constexpr int kFragmentMargin = 12;

std::optional<std::string> LinkAt(CPagoraView& view, const QPoint& point)
{
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return std::nullopt;
    return view.Layout().HitTestLink(doc->Page(), point.x(), point.y());
}

std::optional<ImageMapHit> ImageMapAt(CPagoraView& view, const QPoint& point)
{
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return std::nullopt;
    return view.Layout().HitTestImageMap(doc->Page(), point.x(), point.y());
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// How the file of a remote address was found.
struct RemoteSource {
    bool fresh = false;        // fetched by the click itself
    bool transferred = false;  // from the host, by the click or by an image map's steps
};

// The file of a remote address from the cache or the host. None when the
// click ends without one (the fetch has told the user why).
std::optional<std::string> LinkedFile(const RetrievalContext& retrieval, const std::string& address,
                                      RemoteSource& source)
{
    bool fresh = false;
    std::optional<std::string> file = FileOfRemoteLink(retrieval, address, fresh);
    source.fresh = source.transferred = fresh;
    return file;
}

// The file for a remote address: from a server-side map, or as a link.
std::optional<std::string> RemoteFile(const BrowseContext& browse, CPagoraView& view, const QPoint& point,
                                      std::string& address, RemoteSource& source)
{
    if (const auto hit = ImageMapAt(view, point); hit && browse.imageMaps.serverMap) {
        std::optional<std::string> answer = browse.imageMaps.serverMap(*hit, address);
        source.transferred = answer.has_value();
        return answer;
    }
    return LinkedFile(browse.retrieval, address, source);
}

std::optional<std::string> LocalFile(const BrowseContext& browse, CPagoraView& view, const QPoint& point,
                                     std::string& address)
{
    if (const auto hit = ImageMapAt(view, point); hit && browse.imageMaps.localMap)
        return browse.imageMaps.localMap(*hit, address);
    return LocalPathOf(address);
}

} // namespace

std::optional<std::string> FileOfRemoteLink(const RetrievalContext& retrieval, const std::string& address, bool& fresh)
{
    fresh = false;
    if (std::optional<std::string> cached = LookupCache(retrieval, address))
        return cached;
    const std::string file = NewCacheName(retrieval, address, retrieval.settings.useLocalCache);
    if (!FetchCacheFile(retrieval, address, file, "Downloading HTML file: " + address + " ... ",
                        StoppedArrival::Keep))
        return std::nullopt;
    RecordInCache(retrieval, address, file);
    fresh = true;
    return file;
}

void OnPageMouseMove(const BrowseContext& browse, CPagoraView& view, const QPoint& point)
{
    const SessionState& session = browse.retrieval.session;
    if (session.busy)
        return;
    const std::optional<std::string> link = LinkAt(view, point);
    if (!link) {
        view.Canvas()->unsetCursor();
        browse.retrieval.frame.SetStatusText(" ");
        return;
    }
    view.Canvas()->setCursor(Qt::PointingHandCursor);
    browse.retrieval.frame.SetStatusText("Click here to go to: " + LinkHint(*link, session.currentAddress));
}

bool ScrollToFragment(CPagoraView& view, const std::string& name)
{
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return false;
    PageModel& page = doc->Page();
    HtmlAnchor* target = page.m_firstAnchor;
    while (target && !(target->name && target->name.str() == name))
        target = target->next;
    if (!target)
        return false;
    PageLayout& layout = view.Layout();
    const std::int32_t d = target->top - (layout.m_layoutRect.top + kFragmentMargin);
    layout.m_vScrollPos += d;
    const std::int64_t range = layout.m_vScrollRange > 0 ? layout.m_vScrollRange : 1;
    const QSignalBlocker block(view.VerticalBar());
    view.VerticalBar()->setValue(static_cast<int>(std::int64_t{layout.m_vScrollPos} * 100 / range));
    for (HtmlAnchor* a = page.m_firstAnchor; a; a = a->next) {
        a->top -= d;
        a->bottom -= d;
    }
    view.Canvas()->update();
    return true;
}

void OnPageLeftButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point)
{
    const RetrievalContext& retrieval = browse.retrieval;
    if (retrieval.session.busy)
        return;
    WaitCursor wait;
    const std::optional<std::string> link = LinkAt(view, point);
    if (!link)
        return;
    std::optional<RetrievalScope> retrievalScope(std::in_place, retrieval.session);
    if (!link->empty() && link->front() == '#') {
        ScrollToFragment(view, link->substr(1));
        return;
    }
    if (IsMailLink(*link)) {
        FwMessageBox(kMailNotSupportedMessage);
        return;
    }
    const NormalizedAddress normalized = NormalizeAddress(AbsoluteLink(*link, retrieval.session.currentAddress));
    if (!normalized.accepted) {
        FwMessageBox(QString::fromStdString(normalized.refusal));
        return;
    }
    std::string address = normalized.address;
    RemoteSource source;
    // The view may be gone once the file is dispatched (its page closes).
    std::optional<std::string> file;
    if (IsLocalAddress(address)) {
        file = LocalFile(browse, view, point, address);
        // A local map's target may be a remote page: it is followed as a link.
        if (file && !IsLocalAddress(address))
            file = LinkedFile(retrieval, address, source);
    } else {
        file = RemoteFile(browse, view, point, address, source);
    }
    // A transfer ends the retrieval before its file is handed on: no Stop
    // Transfer and no lost hints while a viewer or a message box is open.
    if (source.transferred)
        retrievalScope.reset();
    if (file)
        DispatchFile(retrieval, *file, address, source.fresh);
}

void OnPageRightButtonDown(const BrowseContext& browse, CPagoraView& view, const QPoint& point)
{
    SessionState& session = browse.retrieval.session;
    std::string status;
    const std::optional<std::string> link = LinkAt(view, point);
    session.pickedLink = link ? PickedLinkFor(*link, session.currentAddress, status) : std::string();
    browse.retrieval.frame.SetStatusText(status);
}

void OnPageContextMenu(const BrowseContext& browse, CPagoraView& view, const QPoint& point)
{
    if (const std::optional<std::string> link = LinkAt(view, point))
        ShowLinkMenu(browse, view, point, *link);
}
