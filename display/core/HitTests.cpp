// The two hit tests of the page: links (anchors with an href only; strict
// boxes; a link over two lines answers on its first line to the right edge
// and on its last line from the left margin) and server-side image maps
// (inclusive boxes).
#include "display/core/LayoutMath.h"
#include "display/core/PageLayout.h"
#include "document/core/PageModel.h"

std::optional<std::string> PageLayout::HitTestLink(PageModel& doc, std::int32_t x, std::int32_t y) const
{
    const std::int64_t layoutWidth = std::int64_t{m_layoutRect.right} - m_layoutRect.left;
    for (const HtmlAnchor* a = doc.m_firstAnchor; a != nullptr; a = a->next) {
        // A name alone is a place to go to, not a link.
        const bool isLink = !a->href.empty() || (!a->name.empty() && a->name.str()[0] == '#');
        if (!isLink) continue;
        bool hit = a->left < x && x < a->right && a->top < y && y < a->bottom;
        if (!hit && a->twoLines == 1) {
            const std::int64_t mid = a->top + (std::int64_t{a->bottom} - a->top) / 2;
            hit = (a->left < x && x < layoutWidth && a->top < y && y < mid) ||
                  (x > 12 && x < a->right && mid < y && y < a->bottom);
        }
        if (!hit) continue;
        if (!a->href.empty()) return std::string(a->href.view());
        return std::string(a->name.view());
    }
    return std::nullopt;
}

std::optional<ImageMapHit> PageLayout::HitTestImageMap(PageModel& doc, std::int32_t x, std::int32_t y) const
{
    for (const HtmlImage* image = doc.m_firstImage; image != nullptr; image = image->next) {
        if (!image->bitmap || image->isMap != 1) continue;
        if (image->x <= x && x <= std::int64_t{image->x} + image->width && image->y <= y &&
            y <= std::int64_t{image->y} + image->height)
            return ImageMapHit{x - image->x, y - image->y};
    }
    return std::nullopt;
}

void PageLayout::ShiftBoxes(PageModel& doc, std::int32_t dx, std::int32_t dy) const
{
    if (dx == 0 && dy == 0) return;
    for (HtmlAnchor* a = doc.m_firstAnchor; a != nullptr; a = a->next) {
        a->left = Wrap32(std::int64_t{a->left} + dx);
        a->right = Wrap32(std::int64_t{a->right} + dx);
        a->top = Wrap32(std::int64_t{a->top} + dy);
        a->bottom = Wrap32(std::int64_t{a->bottom} + dy);
    }
    for (HtmlImage* image = doc.m_firstImage; image != nullptr; image = image->next)
        image->y = Wrap32(std::int64_t{image->y} + dy);
}
