#pragma once
// The page view's part of a print job, for the printer and the print preview
// alike: the page-count estimate, the 7 x 9 1/2 inch page at the printer's
// resolution with the printer's fonts, one pass per page starting where the
// page before stopped, and the screen state put back at the end.

#include <array>
#include <cstdint>

#include "display/core/PageLayout.h"

class PageModel;

class PrintJob {
public:
    static constexpr int kPageStartEntries = 256;
    static constexpr int kOpenEnded = 0xFFFF;

    explicit PrintJob(PageLayout& layout) : m_layout(layout) {}

    // The estimate before the print dialog: range / (9 x screen dpi) + 1.
    int PreparePrinting();
    void BeginPrinting(const DrawDevice& printer, int dpiX, int dpiY);
    // Page k (from 1). The first page is a re-layout pass and counts the pages.
    void PrintPage(PageModel& doc, DrawDevice& printer, int k);
    void EndPrinting();

    // The count the passes arrived at; the job's last page (kOpenEnded once
    // the count is reached, which ends the loop after that page).
    int PageCount() const { return m_pageCount; }
    int MaxPage() const { return m_maxPage; }
    bool Finished(int k) const { return m_maxPage == kOpenEnded || k >= m_maxPage; }
    std::int32_t PageStart(int entry) const { return m_pageStarts[static_cast<std::size_t>(entry)]; }

private:
    PageLayout& m_layout;
    int m_pageCount = 0;
    int m_maxPage = 0;
    std::array<std::int32_t, kPageStartEntries> m_pageStarts{};
};
