// The view's drawing steps around a pass: the paint rectangle, OnDraw with
// the screen state swapped in during a print job, and the page fonts at view
// creation and for printing.
#include <algorithm>

#include "display/core/LayoutMath.h"
#include "display/core/PageLayout.h"
#include "display/core/LayoutMemory.h"
#include "display/core/PaintResume.h"
#include "display/core/dib/PagePalette.h"
#include "document/core/PageModel.h"

namespace {

// Screen pixels at another resolution, held to 16 bits.
std::int16_t ScaledTo16(int pixels, int deviceDpi, int screenDpi)
{
    if (screenDpi <= 0) return static_cast<std::int16_t>(pixels);
    const std::int64_t dots = std::int64_t{pixels} * deviceDpi / screenDpi;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(dots, INT16_MIN, INT16_MAX));
}

} // namespace

PageLayout::PageLayout(FontTable& fontTable)
    : m_fontTable(fontTable),
      m_ownPalette(std::make_unique<PagePalette>()),
      m_resumeCache(std::make_unique<PaintResumeCache>()),
      m_memory{std::make_unique<LayoutMemory>(), std::make_unique<LayoutMemory>()}
{
}

PageLayout::~PageLayout() = default;

void PageLayout::CreateFonts(int screenDpi)
{
    m_screenDpi = screenDpi;
    m_pageFonts.CreateForScreen(m_fontTable, screenDpi);
    BumpLayoutGeneration();
}

void PageLayout::UsePrinterFonts(int printerDpiY) { UsePrinterResolution(printerDpiY, printerDpiY); }

void PageLayout::UsePrinterResolution(int printerDpiX, int printerDpiY)
{
    m_printerDpiX = printerDpiX;
    m_printerDpiY = printerDpiY;
    m_pageFonts.ScaleAllForPrinter(m_fontTable, printerDpiY, m_screenDpi);
    BumpLayoutGeneration();
}

std::int16_t PageLayout::PrinterDotsX(int screenPixels) const
{
    return ScaledTo16(screenPixels, m_printerDpiX, m_screenDpi);
}

std::int16_t PageLayout::PrinterDotsY(int screenPixels) const
{
    return ScaledTo16(screenPixels, m_printerDpiY, m_screenDpi);
}

void PageLayout::UseScreenFonts()
{
    m_pageFonts.RestoreAllForScreen(m_fontTable);
    BumpLayoutGeneration();
}

PaintRect PageLayout::ChoosePaintRect(std::optional<PaintRect> update) const
{
    if (!m_relayoutPending && update && update->right > update->left && update->bottom > update->top)
        return *update;
    return PaintRect{m_layoutRect.left, m_layoutRect.top, m_layoutRect.right, m_layoutRect.bottom};
}

void PageLayout::OnDraw(PageModel& doc, DrawDevice& dc, const DrawHooks& hooks)
{
    if (hooks.createPendingControls) hooks.createPendingControls();

    // A repaint of the window in the middle of a print job draws with the
    // screen's rectangle, font and scroll position, then puts the printer's back.
    const bool screenDuringPrint = m_printing && !IsPrinter(dc);
    const LayoutRect printerRect = m_layoutRect;
    const std::int32_t printerScroll = m_vScrollPos;
    const FontSetting& normal = FontSettingOf(FontSlot::Normal);
    if (screenDuringPrint) {
        m_layoutRect = m_screenDuringPrint.layoutRect;
        m_vScrollPos = m_screenDuringPrint.vScrollPos;
        RestoreScreenFont(m_pageFonts.Object(FontSlot::Normal), normal.font);
    }

    if (m_relayoutPending && hooks.setTitleToCurrentAddress) hooks.setTitleToCurrentAddress();
    const PageFontObject& font = m_pageFonts.Object(FontSlot::Normal);
    if (font.Exists()) dc.SelectFont(font.Record());
    m_curFont = &font;
    m_lineSpacing = 3;
    m_lineHeight = Wrap16(std::int64_t{dc.GetTextMetrics().height} + 3);
    RenderPage(doc, dc);
    m_relayoutPending = 0;

    if (screenDuringPrint) {
        m_screenDuringPrint.vScrollPos = m_vScrollPos;
        m_layoutRect = printerRect;
        m_vScrollPos = printerScroll;
        ScaleFontForPrinter(m_printerDpiY, m_screenDpi, m_pageFonts.Object(FontSlot::Normal), normal.font);
    }
}
