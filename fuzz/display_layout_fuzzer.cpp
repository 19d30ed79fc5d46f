// Any bytes as a page, laid out and painted on the recording device. The
// first two bytes choose the window width and which images get a picture;
// the rest is the page. Every pass must return; a printed job must end.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "state/core/AppSettings.h"
#include "display/core/LayoutDigest.h"
#include "display/core/PageLayout.h"
#include "display/core/RecordingDevice.h"
#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"

namespace {

std::string TinyBmp()
{
    std::string s = "BM";
    auto put = [&s](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(54 + 16 * 4, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(4, 4);
    put(4, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    s.append(16 * 3 + 4, '\x40');
    return s;
}

void GiveControls(PageModel& model, PageLayout& layout)
{
    int edits = 0, buttons = 0, lists = 0;
    for (HtmlForm* form = model.m_firstForm; form; form = form->next) {
        for (HtmlInput* in = form->firstInput; in; in = in->next)
            if (buttons < kMaxButtons && (in->type >= INPUT_CHECKBOX && in->type != INPUT_HIDDEN))
                in->controlId = static_cast<std::int16_t>(kFirstButtonId + buttons++);
            else if (edits < kMaxEdits && in->type <= INPUT_URL)
                in->controlId = static_cast<std::int16_t>(kFirstEditId + edits++);
        for (HtmlTextArea* t = form->firstTextArea; t && edits < kMaxEdits; t = t->next)
            t->controlId = static_cast<std::int16_t>(kFirstEditId + edits++);
        for (HtmlSelect* s = form->firstSelect; s && lists < kMaxLists; s = s->next)
            s->controlId = static_cast<std::int16_t>(kFirstListId + lists++);
    }
    layout.m_editCount = static_cast<std::int16_t>(edits);
    layout.m_buttonCount = static_cast<std::int16_t>(buttons);
    layout.m_listCount = static_cast<std::int16_t>(lists);
}

void Pass(PageLayout& layout, PageModel& model, RecordingDevice& dc, std::optional<PaintRect> update)
{
    layout.m_paintRect = layout.ChoosePaintRect(update);
    layout.OnDraw(model, dc);
    layout.m_paintRect.reset();
    dc.Clear();
}

// A paint pass from a stored point must draw and write what a walk from the
// head draws and writes.
void ComparedPaintPass(PageLayout& layout, PageModel& model, RecordingDevice& dc, const PaintRect& strip)
{
    const SavedBoxes before = SaveBoxes(model);
    layout.usePaintResume = true;
    layout.m_paintRect = strip;
    layout.OnDraw(model, dc);
    const std::vector<std::string> fromPoint = DrawnCalls(dc);
    const std::string boxesFromPoint = ModelBoxesDigest(model);
    dc.Clear();
    RestoreBoxes(model, before);
    layout.usePaintResume = false;
    layout.OnDraw(model, dc);
    if (DrawnCalls(dc) != fromPoint || ModelBoxesDigest(model) != boxesFromPoint) std::abort();
    dc.Clear();
    layout.m_paintRect.reset();
    layout.usePaintResume = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const int width = 40 + data[0] * 4;
    const std::uint8_t pictureMask = data[1];
    PageModel model;
    ParsePage(model, reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string bmp = TinyBmp();
    int n = 0;
    for (HtmlImage* image = model.m_firstImage; image; image = image->next, ++n) {
        if (!(pictureMask & (1u << (n % 8)))) continue;
        auto picture = std::make_shared<CPageDibFile>();
        std::istringstream in(n % 3 == 2 ? std::string("not a bitmap") : bmp);
        picture->ReadFrom(in);
        image->bitmap = picture;
    }

    FontTable fonts = AppSettings::DefaultFonts();
    PageLayout layout(fonts);
    RecordingDevice dc;
    layout.CreateFonts(96);
    layout.m_layoutRect = {0, 0, static_cast<std::int16_t>(width), 300};
    GiveControls(model, layout);

    layout.m_relayoutPending = 1;
    Pass(layout, model, dc, std::nullopt);
    const bool shiftBoxes = (size & 1) != 0;
    for (std::int32_t scroll : {0, layout.m_vScrollRange / 2, layout.m_vScrollRange, layout.m_vScrollRange / 3,
                                layout.m_vScrollRange * 3 / 4}) {
        if (shiftBoxes) layout.ShiftBoxes(model, 0, layout.m_vScrollPos - scroll);
        layout.m_vScrollPos = scroll;
        ComparedPaintPass(layout, model, dc, PaintRect{0, 100, width, 200});
        ComparedPaintPass(layout, model, dc, PaintRect{0, 0, width, 40});
        for (int y = 0; y < 300; y += 37) {
            layout.HitTestLink(model, width / 3, y);
            layout.HitTestImageMap(model, 20, y);
        }
    }
    layout.m_vScrollPos = 0;

    // A print job: the first page lays out, each later one moves on; the
    // page count is bounded as the print loop bounds it.
    RecordingDevice printer(300);
    layout.m_printerDc = &printer;
    layout.m_printing = 1;
    layout.m_screenDuringPrint = {layout.m_layoutRect, 0, 0, layout.m_vScrollRange};
    layout.UsePrinterFonts(300);
    layout.m_layoutRect = {100, 150, 2200, 3000};
    layout.m_relayoutPending = 1;
    for (int page = 0; page < 8; ++page) {
        Pass(layout, model, printer, PaintRect{100, 150, 2200, 3000});
        if (page == 3) Pass(layout, model, dc, PaintRect{0, 0, width, 300});  // a screen repaint mid-job
    }
    layout.UseScreenFonts();
    return 0;
}
