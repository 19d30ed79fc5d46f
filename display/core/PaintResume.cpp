// Resume points for paint passes: storing the pass state while a pass walks
// elements above its rectangle, and starting a later pass from the latest
// point that lies wholly above that pass's rectangle.
#include "display/core/PaintResume.h"

#include <algorithm>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"

namespace {

bool InRange(int id, int first, int count) { return id >= first && id < first + count; }

void Raise(std::int64_t& bound, std::int64_t value) { bound = std::max(bound, value); }

// A control's box as a prefix write, in document coordinates.
template <typename Record>
PrefixWrite BoxWrite(PrefixWrite::Kind kind, Record& r, std::int64_t scroll)
{
    PrefixWrite w;
    w.kind = kind;
    w.record = &r;
    w.left = r.left;
    w.right = r.right;
    w.topDoc = r.top + scroll;
    w.bottomDoc = r.bottom + scroll;
    return w;
}

template <typename Record>
Record& ApplyBox(const PrefixWrite& w, std::int32_t top, std::int32_t bottom)
{
    auto& r = *static_cast<Record*>(w.record);
    r.left = w.left;
    r.top = top;
    r.right = w.right;
    r.bottom = bottom;
    return r;
}

} // namespace

void PaintResumeCache::Use(const ResumeKey& key)
{
    if (key == m_key) return;
    m_key = key;
    m_snapshots.clear();
    m_writes.clear();
}

bool PaintResumeCache::WantsSnapshotAt(std::size_t index) const
{
    return index > 0 && index % kStride == 0 && (m_snapshots.empty() || index > m_snapshots.back().index);
}

void PaintResumeCache::NoteWrite(std::size_t position, const PrefixWrite& write)
{
    if (position == m_writes.size()) m_writes.push_back(write);
}

const PassSnapshot* PaintResumeCache::Find(std::int32_t scroll, const PaintRect& r) const
{
    // Every bound is a maximum over a growing prefix, so the points that
    // allow this pass are a leading run of the list.
    auto allowed = std::partition_point(m_snapshots.begin(), m_snapshots.end(),
                                        [&](const PassSnapshot& s) { return s.bounds.Allows(scroll, r); });
    return allowed == m_snapshots.begin() ? nullptr : &*(allowed - 1);
}

PaintResumeCache* LayoutPass::ResumeCacheFor()
{
    if (m_relayout || m_printer || m_v.m_printing || !m_v.usePaintResume) return nullptr;
    ResumeKey key;
    key.doc = &m_doc;
    key.first = m_doc.m_firstElement;
    key.firstAnchor = m_doc.m_firstAnchor;
    key.firstImage = m_doc.m_firstImage;
    key.firstForm = m_doc.m_firstForm;
    key.elements = m_doc.ElementCount();
    key.generation = m_v.LayoutGeneration();
    key.rect = m_v.m_layoutRect;
    key.hScroll = m_v.m_hScrollPos;
    key.lineHeight = m_v.m_lineHeight;
    key.lineSpacing = m_v.m_lineSpacing;
    key.curFont = m_v.m_curFont;
    key.edits = m_v.m_editCount;
    key.buttons = m_v.m_buttonCount;
    key.lists = m_v.m_listCount;
    key.dpi = m_v.m_screenDpi;
    PaintResumeCache& cache = m_v.ResumeCache();
    cache.Use(key);
    return &cache;
}

PassSnapshot LayoutPass::Capture(HtmlElement* element, std::size_t index) const
{
    const std::int64_t scroll = m_v.m_vScrollPos;
    PassSnapshot s;
    s.index = index;
    s.element = element;
    s.writesBefore = m_writesSeen;
    s.bounds = m_bounds;
    s.lineHeight = m_v.m_lineHeight;
    s.penX = m_v.m_penX;
    s.penYDoc = m_v.m_penY + scroll;
    s.lineTopDoc = m_lineTop + scroll;
    s.curFont = m_v.m_curFont;
    s.fontSizeDelta = m_v.m_fontSizeDelta;
    s.bold = m_v.m_bold;
    s.italic = m_v.m_italic;
    s.inLink = m_v.m_inLink;
    s.lineSpacing = m_v.m_lineSpacing;
    s.local = m_local;
    s.fontSelected = m_selectedFont != nullptr;
    if (m_selectedFont != nullptr) s.selectedFont = *m_selectedFont;
    s.textColour = m_textColour;
    return s;
}

void LayoutPass::Restore(const PassSnapshot& s)
{
    const std::int64_t scroll = m_v.m_vScrollPos;
    m_writesSeen = s.writesBefore;
    m_bounds = s.bounds;
    m_v.m_lineHeight = s.lineHeight;
    m_v.m_penX = s.penX;
    m_v.m_penY = Wrap32(s.penYDoc - scroll);
    m_lineTop = Wrap32(s.lineTopDoc - scroll);
    m_v.m_curFont = s.curFont;
    m_v.m_fontSizeDelta = s.fontSizeDelta;
    m_v.m_bold = s.bold;
    m_v.m_italic = s.italic;
    m_v.m_inLink = s.inLink;
    m_v.m_lineSpacing = s.lineSpacing;
    m_local = s.local;
    m_doc.m_curAnchor = nullptr;  // every link of a prefix is skipped
    if (s.fontSelected) {
        m_dc.SelectFont(s.selectedFont);
        m_selectedFont = &s.selectedFont;
    }
    SetTextColour(s.textColour);

    // What the prefix's elements write on every pass, at this scroll position.
    const std::vector<PrefixWrite>& writes = m_resume->Writes();
    for (std::size_t i = 0; i < s.writesBefore && i < writes.size(); ++i) {
        const PrefixWrite& w = writes[i];
        const std::int32_t top = Wrap32(w.topDoc - scroll);
        const std::int32_t bottom = Wrap32(w.bottomDoc - scroll);
        switch (w.kind) {
        case PrefixWrite::Kind::Image: {
            auto* image = static_cast<HtmlImage*>(w.record);
            image->x = w.left;
            image->y = top;
            image->width = w.width;
            image->height = w.height;
            break;
        }
        case PrefixWrite::Kind::Select:
            ApplyBox<HtmlSelect>(w, top, bottom);
            break;
        case PrefixWrite::Kind::TextArea: {
            const HtmlTextArea& area = ApplyBox<HtmlTextArea>(w, top, bottom);
            MoveControlIfCreated(area.controlId, area.left, area.top, area.right, area.bottom);
            break;
        }
        }
    }
}

void LayoutPass::TrackSkipped(const HtmlElement& e)
{
    const std::int64_t scroll = m_v.m_vScrollPos;
    // Skipped for lying above the rectangle, not below it; a link start
    // with its link's lines.
    std::int64_t yEnd = e.layoutYEnd;
    if (e.type == ELEM_A && e.anchor() != nullptr)
        if (const LinkExtent* link = LinkHere()) yEnd = std::max(yEnd, link->bottomDoc);
    if (yEnd - scroll >= std::int64_t{m_paint.top} - 100) {
        m_inPrefix = false;
        return;
    }
    Raise(m_bounds.skippableYEnd, yEnd);
}

void LayoutPass::TrackHandled(const HtmlElement& e)
{
    const bool skippable = e.type == ELEM_TEXT || e.type == ELEM_INPUT || (e.type == ELEM_A && e.anchor() != nullptr);
    if (skippable) {  // it met the rectangle
        m_inPrefix = false;
        return;
    }
    const std::int64_t scroll = m_v.m_vScrollPos;
    Raise(m_bounds.lineTopAfter, m_lineTop + scroll);
    if (m_probeRuleY) Raise(m_bounds.ruleY, *m_probeRuleY + scroll);
    if (m_probeImageBottom) Raise(m_bounds.imageBottom, *m_probeImageBottom + scroll);
    if (m_probeAltY) Raise(m_bounds.altY, *m_probeAltY + scroll);
    if (!m_bounds.Allows(m_v.m_vScrollPos, m_paint)) {
        m_inPrefix = false;
        return;
    }
    PrefixWrite w;
    if (e.type == ELEM_IMG && e.isStart && e.image() != nullptr && e.image()->bitmap) {
        w.kind = PrefixWrite::Kind::Image;
        w.record = e.image();
        w.left = e.image()->x;
        w.topDoc = e.image()->y + scroll;
        w.width = e.image()->width;
        w.height = e.image()->height;
    } else if (e.type == ELEM_SELECT && e.isStart && e.select() != nullptr &&
               InRange(e.select()->controlId, kFirstListId, m_v.m_listCount)) {
        w = BoxWrite(PrefixWrite::Kind::Select, *e.select(), scroll);
    } else if (e.type == ELEM_TEXTAREA && e.isStart && e.textArea() != nullptr &&
               InRange(e.textArea()->controlId, kFirstEditId, m_v.m_editCount)) {
        w = BoxWrite(PrefixWrite::Kind::TextArea, *e.textArea(), scroll);
    } else {
        return;
    }
    m_resume->NoteWrite(m_writesSeen++, w);
}
