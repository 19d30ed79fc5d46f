#include "browse/InlineImages.h"

#include <QPointer>
#include <cstdio>
#include <memory>

#include "browse/PageOpening.h"
#include "browse/core/LinkText.h"
#include "browse/core/PictureRunSummary.h"
#include "display/CPagoraView.h"
#include "display/view/PictureDecoder.h"
#include "document/core/HtmlElement.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

// Which images a run fetches: every one still missing (after the page is
// shown, with the user's size limit), or those left on the host for their
// size (Load Skipped Pictures, without the limit).
enum class RunKind { Missing, Skipped };

// One run over a page's images. The page may go away while a transfer pumps
// the event loop (the history commands open another page); the run then ends
// without touching it. Failures are counted, never shown one by one: the
// run's last status line tells them (PictureRunSummary).
class ImageRun {
public:
    ImageRun(const RetrievalContext& retrieval, CPagoraView& view, CPagoraDoc& doc, RunKind kind)
        : m_retrieval(retrieval), m_view(&view), m_doc(&doc), m_kind(kind)
    {
    }

    void Run();

private:
    enum class Step { Next, Leave, Gone };

    bool PageStillShown() const { return m_view && m_view->PageDocument() == m_doc; }
    bool Wanted(const HtmlImage& image) const;
    int CountMissing() const;
    FetchOptions OptionsForFetch();
    Step Handle(HtmlImage& image, int k, int n);
    Step FetchRemote(HtmlImage& image, const std::string& address, int k, int n);
    void Relayout(bool repaint) const;
    void LoadFound(HtmlImage& image, const std::string& file);
    void NoteFailure(HtmlImage& image);
    void Finish(Step how);

    RetrievalContext m_retrieval;
    QPointer<CPagoraView> m_view;
    CPagoraDoc* m_doc;
    RunKind m_kind;
    bool m_loadedFromDisk = false;
    ExchangeReport m_report;
    PictureRunCounts m_counts;
};

bool ImageRun::Wanted(const HtmlImage& image) const
{
    if (!image.src || image.bitmap)
        return false;
    return m_kind == RunKind::Missing || image.skippedTooLarge;
}

int ImageRun::CountMissing() const
{
    int n = 0;
    for (HtmlImage* image = m_doc->Page().m_firstImage; image; image = image->next)
        if (Wanted(*image))
            ++n;
    return n;
}

// A fresh report for each fetch; the limit only for the run after the page.
FetchOptions ImageRun::OptionsForFetch()
{
    m_report = ExchangeReport{};
    FetchOptions options;
    options.report = &m_report;
    const int largestKb = m_retrieval.settings.largestPictureKb;
    if (m_kind == RunKind::Missing && largestKb > 0)
        options.largestFile = std::int64_t{largestKb} * 1024;
    return options;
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
    const int fetched =
        FetchCacheFile(m_retrieval, address, file, ImageProgressText(k, n), StoppedArrival::Drop, OptionsForFetch());
    if (!PageStillShown())
        return Step::Gone;
    // Stopped while the host prepared the picture, while it arrived, or once
    // it was in (then it has been dropped again).
    if (m_retrieval.session.stopRequested) {
        m_retrieval.frame.SetStatusText("Transfer Aborted !");
        return Step::Leave;
    }
    if (!fetched) {
        NoteFailure(image);
        return Step::Next;
    }
    m_retrieval.frame.SetStatusText("Reading Image ... ...");
    if (LoadImageFile(image, m_retrieval.session.CacheDir(), file)) {
        RecordInCache(m_retrieval, address, file);
        Relayout(true);
    }
    return Step::Next;
}

// A picture left on the host for its size shows a mark with its alternative
// text; any other failure is counted with the host's word on it.
void ImageRun::NoteFailure(HtmlImage& image)
{
    if (m_report.skippedTooLarge) {
        image.skippedTooLarge = 1;
        ++m_counts.skipped;
        Relayout(true);
        return;
    }
    ++m_counts.failed;
    if (!m_report.messages.empty())
        m_counts.lastMessage = m_report.messages.back();
}

ImageRun::Step ImageRun::Handle(HtmlImage& image, int k, int n)
{
    image.skippedTooLarge = 0;
    const std::string src(image.src.view());
    if (!NamesPicture(src))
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
        if (!Wanted(*image))
            continue;
        ++k;
        const Step step = Handle(*image, k, n);
        if (step != Step::Next) {
            Finish(step);
            return;
        }
    }
    m_retrieval.frame.SetStatusText(PictureRunSummary(m_counts));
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

void RunImages(const RetrievalContext& retrieval, CPagoraView& view, RunKind kind)
{
    if (retrieval.session.busy)
        return;
    CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return;
    ImageRun(retrieval, view, *doc, kind).Run();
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
    const std::optional<PictureFormat> format = PictureFormatOfName(file);
    if (!format)
        return false;
    const bool loaded = AttachPicture(image, CachePath(cacheDir, file), *format);
    // A GIF or decoded picture that could not be read has no bitmap, and its
    // file is not the image's.
    if (image.bitmap)
        image.localFile.assign(file);
    return loaded;
}

void FetchInlineImages(const RetrievalContext& retrieval, CPagoraView& view)
{
    RunImages(retrieval, view, RunKind::Missing);
}

void FetchSkippedPictures(const RetrievalContext& retrieval, CPagoraView& view)
{
    RunImages(retrieval, view, RunKind::Skipped);
}

bool HasSkippedPictures(const CPagoraView& view)
{
    const CPagoraDoc* doc = view.PageDocument();
    if (!doc)
        return false;
    for (const HtmlImage* image = doc->Page().m_firstImage; image; image = image->next)
        if (image->skippedTooLarge && !image->bitmap)
            return true;
    return false;
}
