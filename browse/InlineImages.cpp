#include "browse/InlineImages.h"

#include <QPointer>
#include <cstdio>
#include <memory>

#include "browse/PageOpening.h"
#include "browse/core/LinkText.h"
#include "display/CPagoraView.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlElement.h"
#include "gif2bmp/core/Gif2Bmp.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

bool Contains(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

bool IsPictureName(const std::string& name) { return Contains(name, {".gif", ".GIF", ".bmp", ".BMP"}); }

// One run over a page's images. The page may go away while a transfer pumps
// the event loop (the history commands open another page); the run then ends
// without touching it.
class ImageRun {
public:
    ImageRun(const RetrievalContext& retrieval, CPagoraView& view, CPagoraDoc& doc)
        : m_retrieval(retrieval), m_view(&view), m_doc(&doc)
    {
    }

    void Run();

private:
    enum class Step { Next, Leave, Gone };

    bool PageStillShown() const { return m_view && m_view->PageDocument() == m_doc; }
    int CountMissing() const;
    Step Handle(HtmlImage& image, int k, int n);
    Step FetchRemote(HtmlImage& image, const std::string& address, int k, int n);
    void Relayout(bool repaint) const;
    void LoadFound(HtmlImage& image, const std::string& file);
    void Finish(Step how);

    RetrievalContext m_retrieval;
    QPointer<CPagoraView> m_view;
    CPagoraDoc* m_doc;
    bool m_loadedFromDisk = false;
};

int ImageRun::CountMissing() const
{
    int n = 0;
    for (HtmlImage* image = m_doc->Page().m_firstImage; image; image = image->next)
        if (image->src && !image->bitmap)
            ++n;
    return n;
}

void ImageRun::Relayout(bool repaint) const
{
    m_view->Layout().m_relayoutPending = 1;
    if (repaint)
        m_view->Canvas()->update();
}

void ImageRun::LoadFound(HtmlImage& image, const std::string& file)
{
    if (LoadImageFile(image, m_retrieval.session.CacheDir(), file))
        m_loadedFromDisk = true;
}

ImageRun::Step ImageRun::FetchRemote(HtmlImage& image, const std::string& address, int k, int n)
{
    if (std::optional<std::string> cached = LookupCache(m_retrieval, address)) {
        LoadFound(image, *cached);
        return Step::Next;
    }
    const std::string file = NewCacheName(m_retrieval, address, m_retrieval.settings.useLocalCache);
    const int fetched = FetchCacheFile(m_retrieval, address, file, ImageProgressText(k, n), StoppedArrival::Drop);
    if (!PageStillShown())
        return Step::Gone;
    // Stopped while the host prepared the picture, while it arrived, or once
    // it was in (then it has been dropped again).
    if (m_retrieval.session.stopRequested) {
        m_retrieval.frame.SetStatusText("Transfer Aborted !");
        return Step::Leave;
    }
    if (!fetched)
        return Step::Next;
    m_retrieval.frame.SetStatusText("Reading Image ... ...");
    if (LoadImageFile(image, m_retrieval.session.CacheDir(), file)) {
        RecordInCache(m_retrieval, address, file);
        Relayout(true);
    }
    return Step::Next;
}

ImageRun::Step ImageRun::Handle(HtmlImage& image, int k, int n)
{
    const std::string& src = image.src.str();
    if (!IsPictureName(src))
        return Step::Next;
    const NormalizedAddress address = NormalizeAddress(AbsoluteLink(src, m_retrieval.session.currentAddress));
    if (!address.accepted)
        return Step::Next;
    if (IsLocalAddress(address.address)) {
        LoadFound(image, LocalPathOf(address.address));
        return Step::Next;
    }
    return FetchRemote(image, address.address, k, n);
}

void ImageRun::Run()
{
    SessionState& session = m_retrieval.session;
    session.busy = true;
    RefreshCommandStates();
    const int n = CountMissing();
    int k = 0;
    for (HtmlImage* image = m_doc->Page().m_firstImage; image; image = image->next) {
        if (session.stopRequested) {
            Finish(Step::Leave);
            return;
        }
        if (!image->src || image->bitmap)
            continue;
        ++k;
        const Step step = Handle(*image, k, n);
        if (step != Step::Next) {
            Finish(step);
            return;
        }
    }
    m_retrieval.frame.SetStatusText("Document Done.");
    Relayout(m_loadedFromDisk);
    Finish(Step::Next);
}

void ImageRun::Finish(Step how)
{
    SessionState& session = m_retrieval.session;
    if (how != Step::Next)
        session.stopRequested = false;
    session.busy = false;
    if (how == Step::Leave)
        Relayout(true);
    RefreshCommandStates();
}

} // namespace

std::string ImageProgressText(int k, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, "Downloading %d of %2d images ... ", k, n);
    return text;
}

bool LoadImageFile(HtmlImage& image, const std::string& cacheDir, const std::string& file)
{
    const std::string path = CachePath(cacheDir, file);
    if (file.find(".gif") != std::string::npos || file.find(".GIF") != std::string::npos) {
        std::unique_ptr<BmpFileImage> converted = GIF2BMP(path.c_str());
        if (!converted)
            return false;
        auto bitmap = std::make_shared<CPageDibFile>();
        const bool loaded = LoadFromMemory(std::move(converted), *bitmap);
        image.bitmap = std::move(bitmap);
        image.localFile.assign(file);
        return loaded;
    }
    if (file.find(".bmp") != std::string::npos || file.find(".BMP") != std::string::npos) {
        auto bitmap = std::make_shared<CPageDibFile>();
        const bool loaded = bitmap->LoadFile(path.c_str());
        image.bitmap = std::move(bitmap);
        image.localFile.assign(file);
        return loaded;
    }
    return false;
}

void FetchInlineImages(const RetrievalContext& retrieval, CPagoraView& view)
{
    if (retrieval.session.busy)
        return;
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return;
    ImageRun(retrieval, view, *doc).Run();
}
