// Inline images in the flow: a loaded picture takes its own size on the
// line (wrapping when it does not fit, following text sitting on its
// bottom); an image not loaded yet shows its alternative text.
#include <algorithm>

#include "display/core/AltText.h"
#include "display/core/DisplayText.h"
#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"
#include "display/core/PagePicture.h"

namespace {
constexpr int kImageSlack = 30;
}

void LayoutPass::Image(HtmlImage& image)
{
    if (m_local.linkStartPending && m_doc.m_curAnchor != nullptr) {
        m_doc.m_curAnchor->left = m_v.m_penX;
        ShiftWithLine(m_doc.m_curAnchor->left);
        m_doc.m_curAnchor->top = Wrap32(std::int64_t{m_lineTop} - m_v.m_lineHeight / 5);
        m_local.linkStartPending = false;
    }
    if (!image.bitmap) {
        const std::string alt = ShownAltText(image);
        m_runEncoding = EncodingOf(alt);
        m_probeAltY = m_v.m_penY;
        DrawTextAtPen(alt, m_v.m_penY);
        return;
    }
    // Pictures are made for the screen; on paper they keep that size.
    const PictureSize size = SizeOfPicture(*image.bitmap);
    image.width = static_cast<std::int16_t>(DeviceX(size.width));
    image.height = static_cast<std::int16_t>(DeviceY(size.height));
    const std::int64_t right = std::int64_t{m_v.m_layoutRect.right} - m_v.m_hScrollPos - 12;
    if (std::int64_t{m_v.m_penX} + image.width > right) {
        m_v.m_penX = LineStart();
        m_v.m_penY = Wrap32(std::int64_t{m_lineTop} + m_local.lineMax);
        SetLineTop(m_v.m_penY);
        m_local.lineMax = m_v.m_lineHeight;
    }
    image.x = m_v.m_penX;
    ShiftWithLine(image.x);
    image.y = m_lineTop;
    m_probeImageBottom = Wrap32(std::int64_t{m_lineTop} + image.height);
    bool inBand;
    if (m_printer)
        inBand = TextBand(m_lineTop, m_local.lineMax);
    else
        inBand = std::int64_t{m_lineTop} + image.height >= std::int64_t{m_paint.top} - kImageSlack &&
                 m_lineTop <= std::int64_t{m_paint.bottom} + kImageSlack;
    if (inBand) DrawPictureAt(*image.bitmap, m_v.m_penX, m_lineTop, image.width, image.height);
    m_local.lineMax = std::max(m_local.lineMax, image.height);
    m_v.m_penX = Wrap16(std::int64_t{m_v.m_penX} + image.width);
    m_v.m_penY = Wrap32(std::int64_t{m_lineTop} + m_local.lineMax - m_v.m_lineHeight);
}
