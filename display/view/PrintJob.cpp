#include "display/view/PrintJob.h"

#include <algorithm>

#include "document/core/PageModel.h"

int PrintJob::PreparePrinting()
{
    m_pageCount = m_layout.m_vScrollRange / std::max(1, 9 * m_layout.m_screenDpi) + 1;
    m_maxPage = m_pageCount;
    return m_pageCount;
}

void PrintJob::BeginPrinting(const DrawDevice& printer, int dpiX, int dpiY)
{
    PageLayout& v = m_layout;
    v.m_printing = 1;
    v.m_screenDuringPrint.layoutRect = v.m_layoutRect;
    v.m_layoutRect = {static_cast<std::int16_t>(dpiX / 3), static_cast<std::int16_t>(dpiY / 2),
                      static_cast<std::int16_t>(7 * dpiX + dpiX / 3),
                      static_cast<std::int16_t>(static_cast<int>(dpiY * 9.5) + dpiY / 2)};
    v.UsePrinterResolution(dpiX, dpiY);
    v.m_printerDc = &printer;
    v.m_screenDuringPrint.vScrollPos = v.m_vScrollPos;
    v.m_screenDuringPrint.hScrollPos = v.m_hScrollPos;
    v.m_screenDuringPrint.vScrollRange = v.m_vScrollRange;
    v.m_vScrollPos = 0;
    v.m_hScrollPos = 0;
    v.m_relayoutPending = 1;
}

void PrintJob::PrintPage(PageModel& doc, DrawDevice& printer, int k)
{
    PageLayout& v = m_layout;
    const bool first = v.m_relayoutPending != 0;
    if (k == 1)
        v.m_vScrollPos = 0;
    else if (k - 1 < kPageStartEntries && m_pageStarts[static_cast<std::size_t>(k - 1)] != 0)
        v.m_vScrollPos = m_pageStarts[static_cast<std::size_t>(k - 1)];
    const std::int32_t pageStart = v.m_vScrollPos;
    v.m_paintRect = PaintRect{v.m_layoutRect.left, v.m_layoutRect.top, v.m_layoutRect.right, v.m_layoutRect.bottom};
    v.OnDraw(doc, printer);
    v.m_paintRect.reset();
    // A pass that did not move on to a next page printed the end of the
    // document: the pages counted beyond it would repeat this one.
    const bool lastPage = v.m_vScrollPos <= pageStart;
    if (first) {
        const int usable = std::max(1, v.m_layoutRect.bottom - v.m_layoutRect.top - 40);
        m_pageCount = v.m_vScrollRange / usable + 2;
        m_maxPage = m_pageCount;
        std::fill_n(m_pageStarts.begin(), std::min(m_pageCount, kPageStartEntries), 0);
    }
    if (k < kPageStartEntries)
        m_pageStarts[static_cast<std::size_t>(k)] = v.m_vScrollPos;
    if (k >= m_pageCount)
        m_maxPage = kOpenEnded;
    else if (lastPage)
        m_maxPage = k;
}

void PrintJob::EndPrinting()
{
    PageLayout& v = m_layout;
    v.m_printing = 0;
    v.UseScreenFonts();
    v.m_printerDc = nullptr;
    v.m_vScrollPos = v.m_screenDuringPrint.vScrollPos;
    v.m_hScrollPos = v.m_screenDuringPrint.hScrollPos;
    v.m_vScrollRange = std::max<std::int32_t>(1, v.m_screenDuringPrint.vScrollRange);
    v.m_relayoutPending = 1;
    v.m_layoutRect = v.m_screenDuringPrint.layoutRect;
}
