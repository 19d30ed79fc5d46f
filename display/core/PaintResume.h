#pragma once
// Resume points for paint passes (internal to the display core).
//
// A paint pass walks the element list from its head, skipping text runs,
// inputs and links away from the paint rectangle and replaying everything
// else for its state. Elements wholly above the rectangle therefore leave a
// state that depends on the document alone (in document coordinates), not
// on where the rectangle is. The first paint pass that walks such a prefix
// stores the state every few hundred elements; a later pass whose
// rectangle lies below a stored prefix starts there instead of at the head,
// after rewriting what the prefix's elements would have written (image
// positions, select and text-area boxes, text-area windows). What is drawn
// is the same either way. Re-layout passes, printer passes and print jobs
// never use them. Every re-layout forgets them: a page model that changed is
// laid out again before it is painted (the view's loading sees to that).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "display/core/PageLayout.h"
#include "display/core/PassLocal.h"
#include "document/core/PageModel.h"

// What decides the state of a prefix besides the document.
struct ResumeKey {
    const PageModel* doc = nullptr;
    const HtmlElement* first = nullptr;
    const HtmlAnchor* firstAnchor = nullptr;
    const HtmlImage* firstImage = nullptr;
    const HtmlForm* firstForm = nullptr;
    std::size_t elements = 0;
    std::uint64_t generation = 0;  // re-layouts and font changes
    LayoutRect rect;
    std::int16_t hScroll = 0;
    std::int16_t lineHeight = 0;
    std::int16_t lineSpacing = 0;
    const PageFontObject* curFont = nullptr;
    std::int16_t edits = 0, buttons = 0, lists = 0;
    int dpi = 0;

    bool operator==(const ResumeKey& o) const
    {
        return doc == o.doc && first == o.first && firstAnchor == o.firstAnchor && firstImage == o.firstImage &&
               firstForm == o.firstForm && elements == o.elements && generation == o.generation &&
               rect.left == o.rect.left &&
               rect.top == o.rect.top && rect.right == o.rect.right && rect.bottom == o.rect.bottom &&
               hScroll == o.hScroll && lineHeight == o.lineHeight && lineSpacing == o.lineSpacing &&
               curFont == o.curFont && edits == o.edits && buttons == o.buttons && lists == o.lists && dpi == o.dpi;
    }
};

// Largest document y values met in a prefix; a pass may start after the
// prefix only when none of them reaches its rectangle.
struct PrefixBounds {
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 4;
    std::int64_t skippableYEnd = kNone;  // text runs, inputs, links (their lines too): must stay skipped
    std::int64_t lineTopAfter = kNone;   // must not trigger the stop rule
    std::int64_t ruleY = kNone;          // rules must not be drawn
    std::int64_t imageBottom = kNone;    // pictures must not be drawn
    std::int64_t altY = kNone;           // alternative texts must not be drawn

    bool Allows(std::int32_t scroll, const PaintRect& r) const
    {
        return skippableYEnd - scroll < std::int64_t{r.top} - 100 && lineTopAfter - scroll < r.bottom &&
               ruleY - scroll < std::int64_t{r.top} - 100 && imageBottom - scroll < std::int64_t{r.top} - 30 &&
               altY - scroll < std::int64_t{r.top} - 100;
    }
};

// A record a prefix element writes on every pass, in document coordinates.
struct PrefixWrite {
    enum class Kind { Image, Select, TextArea } kind = Kind::Image;
    void* record = nullptr;
    std::int32_t left = 0, right = 0;        // image: x in left; window x
    std::int64_t topDoc = 0, bottomDoc = 0;  // image: y in topDoc
    std::int16_t width = 0, height = 0;      // images only
};

struct PassSnapshot {
    std::size_t index = 0;            // of `element` in the list
    HtmlElement* element = nullptr;   // the first element not in the prefix
    std::size_t writesBefore = 0;     // PrefixWrite entries of the prefix
    PrefixBounds bounds;

    // The pass state before `element`; y values in document coordinates.
    std::int16_t lineHeight = 0, penX = 0;
    std::int64_t penYDoc = 0, lineTopDoc = 0;
    const PageFontObject* curFont = nullptr;
    std::int16_t fontSizeDelta = 0, bold = 0, italic = 0, inLink = 0, lineSpacing = 0;
    PassLocal local;
    bool fontSelected = false;
    LogFont selectedFont;
    Rgb textColour;
};

class PaintResumeCache {
public:
    static constexpr std::size_t kStride = 256;

    // Forgets everything when the key changed.
    void Use(const ResumeKey& key);
    // The latest stored point this pass may start from, or null.
    const PassSnapshot* Find(std::int32_t scroll, const PaintRect& r) const;
    bool WantsSnapshotAt(std::size_t index) const;
    void Store(PassSnapshot snapshot) { m_snapshots.push_back(std::move(snapshot)); }
    // Writes are appended once; a pass that walks a known prefix again only
    // moves its position on.
    void NoteWrite(std::size_t position, const PrefixWrite& write);
    const std::vector<PrefixWrite>& Writes() const { return m_writes; }

private:
    ResumeKey m_key;
    std::vector<PassSnapshot> m_snapshots;
    std::vector<PrefixWrite> m_writes;
};
