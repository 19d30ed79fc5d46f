#pragma once
// A page laid out on the recording device: parse HTML, run re-layout and
// paint passes the way the view does, and read back the drawn text.
//
// Default metrics (96 dpi, default fonts): normal text 12 px high, 6 px per
// character, line height 15; the layout rectangle 0,0 - 600,400, so a line
// starts at x 12 and holds 96 characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/core/PageLayout.h"
#include "display/core/RecordingDevice.h"
#include "document/core/PageModel.h"

struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;
};

class LayoutHarness {
public:
    explicit LayoutHarness(LayoutRect rect = {0, 0, 600, 400});

    void Load(std::string_view html);
    // OnPaint + OnDraw: a re-layout pass over the whole layout rectangle.
    void Relayout();
    // OnPaint + OnDraw for an update rectangle (a paint pass).
    void Paint(PaintRect update);

    std::vector<DrawnText> Texts() const;
    // The drawn texts other than single spaces.
    std::vector<DrawnText> Words() const;
    std::vector<std::string> Lines(const std::string& prefix) const { return dc.LinesStartingWith(prefix); }
    HtmlElement* FirstOfType(ElementType type, int nth = 0) const;

    FontTable fonts;
    PageLayout layout;
    RecordingDevice dc;
    PageModel model;
    std::vector<std::int32_t> reportedHeights;
};
