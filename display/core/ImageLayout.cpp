// Inline images in the flow: a loaded picture takes its own size on the
// line (wrapping when it does not fit, following text sitting on its
// bottom); an image not loaded yet shows its alternative text.
#include <algorithm>

#include "display/core/DisplayText.h"
#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"
#include "display/core/PagePicture.h"

namespace {
constexpr int kImageSlack = 30;
}

void LayoutPass::Image(HtmlImage& image)
{
    if (local_.linkStartPending && doc_.m_curAnchor != nullptr) {
        doc_.m_curAnchor->left = v_.m_penX;
        doc_.m_curAnchor->top = Wrap32(std::int64_t{lineTop_} - v_.m_lineHeight / 5);
        local_.linkStartPending = false;
    }
    if (!image.bitmap) {
        const std::string_view alt = image.alt.empty() ? std::string_view(" ") : image.alt.view();
        runEncoding_ = EncodingOf(alt);
        probeAltY_ = v_.m_penY;
        DrawTextAt(v_.m_penX, v_.m_penY, alt, v_.m_penY);
        v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + Extent(alt));
        return;
    }
    // Pictures are made for the screen; on paper they keep that size.
    const PictureSize size = SizeOfPicture(*image.bitmap);
    image.width = static_cast<std::int16_t>(DeviceX(size.width));
    image.height = static_cast<std::int16_t>(DeviceY(size.height));
    const std::int64_t right = std::int64_t{v_.m_layoutRect.right} - v_.m_hScrollPos - 12;
    if (std::int64_t{v_.m_penX} + image.width > right) {
        v_.m_penX = LineStart();
        v_.m_penY = Wrap32(std::int64_t{lineTop_} + local_.lineMax);
        lineTop_ = v_.m_penY;
        local_.lineMax = v_.m_lineHeight;
    }
    image.x = v_.m_penX;
    image.y = lineTop_;
    probeImageBottom_ = Wrap32(std::int64_t{lineTop_} + image.height);
    bool inBand;
    if (printer_)
        inBand = TextBand(lineTop_, local_.lineMax);
    else
        inBand = std::int64_t{lineTop_} + image.height >= std::int64_t{paint_.top} - kImageSlack &&
                 lineTop_ <= std::int64_t{paint_.bottom} + kImageSlack;
    if (inBand)
        DrawPicture(*image.bitmap, dc_, v_.Palette(), PictureBox{v_.m_penX, lineTop_, image.width, image.height},
                    relayout_);
    local_.lineMax = std::max(local_.lineMax, image.height);
    v_.m_penX = Wrap16(std::int64_t{v_.m_penX} + image.width);
    v_.m_penY = Wrap32(std::int64_t{lineTop_} + local_.lineMax - v_.m_lineHeight);
}
