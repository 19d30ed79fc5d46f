#pragma once
// The layout context of a page view: the state that outlives one pass (pen,
// line height, scroll position and range, styles), the display-wide values
// (line spacing, screen resolution, printer device, paint rectangle), the
// page fonts, and the entry points the view calls: OnDraw's steps, the pass
// itself (RenderPage) and the two hit tests. The view owns one and forwards
// its paint, print and mouse handling here.
//
// The files of the layout:
//   DrawDevice.h        the device interface; RecordingDevice the test device
//   PageFonts           the eight page fonts; FontCommands the Options > Font commands
//   RenderPage.cpp      the pass: walk, pen state per element, skip and stop rules, printer pages
//   ElementRules.cpp    headings, paragraphs, lists, forms, rules, links, font sizes
//   TextFlow.cpp        text runs: styled fonts, list markers, the three flows
//   ImageLayout.cpp     pictures and alternative texts; FormControlLayout.cpp control boxes
//   BlockLayout.cpp     blocks, blockquote, centring, underline, strike-out, font colours
//   TableLayout.cpp     table rows as lines, cells in measured columns
//   LineAlignment.cpp   centred and right-aligned lines; LayoutMemory.h what paint passes reuse
//   PaintResume         paint passes starting below the head of the page
//   PageDrawing.cpp     OnPaint's rectangle and OnDraw; HitTests.cpp links and image maps
//   PlacedText          the placed text; TextSelection, SelectionDrawing, SelectionText
//                       and PageFind select, draw, copy and find in it

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/core/DrawDevice.h"
#include "display/core/PageFonts.h"
#include "display/core/PlacedText.h"

class PageModel;
class PagePalette;
class PaintResumeCache;
class LayoutMemory;

struct LayoutRect {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Window coordinates of the view.
struct PaintRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ImageMapHit {
    std::int32_t x = 0;  // offset inside the image
    std::int32_t y = 0;
};

// Form child control ids of the page view, and how many of each exist.
inline constexpr int kFirstEditId = 10000;     // edit fields and text areas, at most 80
inline constexpr int kFirstButtonId = 10080;   // buttons, check boxes, radio buttons, at most 125
inline constexpr int kFirstListId = 10205;     // drop-down lists, at most 25
inline constexpr int kMaxEdits = 80;
inline constexpr int kMaxButtons = 125;
inline constexpr int kMaxLists = 25;
inline constexpr int kListOpenLines = 5;       // lines a drop-down list shows when open
inline constexpr std::int16_t kEditKindField = 1;
inline constexpr std::int16_t kEditKindTextArea = 2;

// The view's part of OnDraw that the layout cannot do itself.
struct DrawHooks {
    std::function<void()> createPendingControls;  // when form controls are still to be made
    std::function<void()> setTitleToCurrentAddress;  // before a re-layout pass
};

// While a print job runs the layout holds the printer's state; these are the
// screen values it swaps back in for a repaint of the window meanwhile.
struct ScreenStateDuringPrint {
    LayoutRect layoutRect;
    std::int32_t vScrollPos = 0;
    std::int16_t hScrollPos = 0;
    std::int32_t vScrollRange = 1;
};

class PageLayout {
public:
    explicit PageLayout(FontTable& fontTable);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // At view creation: m_screenDpi and the eight page fonts.
    void CreateFonts(int screenDpi);

    // OnPaint's rectangle: the update rectangle when no re-layout is pending
    // and it is not inverted, else the whole layout rectangle.
    PaintRect ChoosePaintRect(std::optional<PaintRect> update) const;
    // OnDraw: pending controls, the print-time screen swap, the title before a
    // re-layout, the normal font, the line spacing, the pass.
    void OnDraw(PageModel& doc, DrawDevice& dc, const DrawHooks& hooks = {});
    // One pass over the element list; a re-layout pass when m_relayoutPending.
    void RenderPage(PageModel& doc, DrawDevice& dc);

    // The href of the link at (x, y), or its name when that begins with '#'.
    std::optional<std::string> HitTestLink(PageModel& doc, std::int32_t x, std::int32_t y) const;
    std::optional<ImageMapHit> HitTestImageMap(PageModel& doc, std::int32_t x, std::int32_t y) const;

    // Scrolling by (dx, dy) pixels (old position less new): links and images
    // keep window coordinates, so their boxes move with the content.
    void ShiftBoxes(PageModel& doc, std::int32_t dx, std::int32_t dy) const;

    // Print jobs: the page fonts (and the sizes below) for the printer and back.
    void UsePrinterResolution(int printerDpiX, int printerDpiY);
    void UsePrinterFonts(int printerDpiY);  // the same resolution both ways
    void UseScreenFonts();
    // Screen pixels as dots of the print job's printer, so that pictures and
    // indents keep on paper the size they have on the screen.
    std::int16_t PrinterDotsX(int screenPixels) const;
    std::int16_t PrinterDotsY(int screenPixels) const;

    FontTable& Fonts() { return m_fontTable; }
    const FontSetting& FontSettingOf(FontSlot slot) const { return m_fontTable[static_cast<std::size_t>(slot)]; }
    FontSetting& FontSettingOf(FontSlot slot) { return m_fontTable[static_cast<std::size_t>(slot)]; }
    PageFonts& PageFontObjects() { return m_pageFonts; }
    const PageFontObject& FontObject(FontSlot slot) const { return m_pageFonts.Object(slot); }

    // Receives the page height after every re-layout pass (the history's
    // SetDocumentHeight: the current entry and every entry for the page).
    std::function<void(std::int32_t)> onDocumentHeight;

    // The palette all images of the page share (the main frame's); the
    // layout keeps one of its own until the view hands it that one.
    PagePalette& Palette() { return m_pagePalette ? *m_pagePalette : *m_ownPalette; }
    void SetPalette(PagePalette* palette) { m_pagePalette = palette; }

    // --- State of the view that outlives a pass ---
    LayoutRect m_layoutRect;
    std::int32_t m_vScrollPos = 0;
    std::int16_t m_hScrollPos = 0;
    std::int32_t m_vScrollRange = 1;
    std::int16_t m_relayoutPending = 1;
    std::int16_t m_lineHeight = 0;
    std::int16_t m_penX = 0;
    std::int32_t m_penY = 0;
    const PageFontObject* m_curFont = nullptr;
    std::int16_t m_fontSizeDelta = 0;
    std::int16_t m_bold = 0;
    std::int16_t m_italic = 0;
    std::int16_t m_inLink = 0;
    std::int16_t m_tempFontSelected = 0;
    LogFont m_styleLogFont;
    std::int16_t m_editCount = 0;
    std::int16_t m_buttonCount = 0;
    std::int16_t m_listCount = 0;
    std::array<std::int16_t, kMaxEdits> m_editKind{};  // kEditKindField or kEditKindTextArea
    std::int16_t m_printing = 0;
    ScreenStateDuringPrint m_screenDuringPrint;

    // The text the last screen re-layout placed, for selecting and finding.
    PlacedText m_placedText;

    // --- Display-wide values ---
    std::int16_t m_lineSpacing = 3;             // 10 inside a form
    int m_screenDpi = 96;
    const DrawDevice* m_printerDc = nullptr;    // the printer's device during a print job
    std::optional<PaintRect> m_paintRect;       // set for the duration of one OnDraw

    // Paint passes start from stored points below the head of the page when
    // they can (the drawing is the same); tests turn it off to compare.
    bool usePaintResume = true;
    std::size_t lastPassStartIndex = 0;  // the element the last pass began at
    PaintResumeCache& ResumeCache() { return *m_resumeCache; }
    // Line moves and table columns of the last re-layout, screen or printer.
    LayoutMemory& MemoryFor(bool printer) { return *m_memory[printer ? 1 : 0]; }
    std::uint64_t LayoutGeneration() const { return m_layoutGeneration; }
    void BumpLayoutGeneration() { ++m_layoutGeneration; }

    // Helpers shared by the pass and the font code.
    std::int16_t NormalPointSize() const { return FontSettingOf(FontSlot::Normal).size; }
    bool IsPrinter(const DrawDevice& dc) const { return m_printerDc != nullptr && &dc == m_printerDc; }

private:
    FontTable& m_fontTable;
    PageFonts m_pageFonts;
    int m_printerDpiX = 96;  // of the print job under way
    int m_printerDpiY = 96;
    PagePalette* m_pagePalette = nullptr;
    std::unique_ptr<PagePalette> m_ownPalette;
    std::unique_ptr<PaintResumeCache> m_resumeCache;
    std::array<std::unique_ptr<LayoutMemory>, 2> m_memory;
    std::uint64_t m_layoutGeneration = 0;
};
