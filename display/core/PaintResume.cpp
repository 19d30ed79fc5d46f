// Resume points for paint passes: storing the pass state while a pass walks
// elements above its rectangle, and starting a later pass from the latest
// point that lies wholly above that pass's rectangle.
#include "display/core/PaintResume.h"

#include <algorithm>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"

namespace {

bool LinkBoxMeets(const HtmlAnchor& a, const PaintRect& r)
{
    return a.top <= std::int64_t{r.bottom} + 100 && a.bottom >= std::int64_t{r.top} - 100;
}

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
    if (key == key_) return;
    key_ = key;
    snapshots_.clear();
    writes_.clear();
}

bool PaintResumeCache::WantsSnapshotAt(std::size_t index) const
{
    return index > 0 && index % kStride == 0 && (snapshots_.empty() || index > snapshots_.back().index);
}

void PaintResumeCache::NoteWrite(std::size_t position, const PrefixWrite& write)
{
    if (position == writes_.size()) writes_.push_back(write);
}

const PassSnapshot* PaintResumeCache::Find(const PageModel& doc, std::int32_t scroll, const PaintRect& r) const
{
    // Every bound is a maximum over a growing prefix, so the points that
    // allow this pass are a leading run of the list.
    auto allowed = std::partition_point(snapshots_.begin(), snapshots_.end(),
                                        [&](const PassSnapshot& s) { return s.bounds.Allows(scroll, r); });
    if (allowed == snapshots_.begin()) return nullptr;
    const PassSnapshot& candidate = *(allowed - 1);
    // Links are skipped by their own boxes, which are checked one by one.
    std::size_t firstMet = candidate.anchorsBefore;
    std::size_t k = 0;
    for (const HtmlAnchor* a = doc.m_firstAnchor; a != nullptr && k < candidate.anchorsBefore; a = a->next, ++k) {
        if (LinkBoxMeets(*a, r)) {
            firstMet = k;
            break;
        }
    }
    auto usable = std::partition_point(snapshots_.begin(), allowed,
                                       [&](const PassSnapshot& s) { return s.anchorsBefore <= firstMet; });
    return usable == snapshots_.begin() ? nullptr : &*(usable - 1);
}

PaintResumeCache* LayoutPass::ResumeCacheFor()
{
    if (relayout_ || printer_ || v_.m_printing || !v_.usePaintResume) return nullptr;
    ResumeKey key;
    key.doc = &doc_;
    key.first = doc_.m_firstElement;
    key.firstAnchor = doc_.m_firstAnchor;
    key.firstImage = doc_.m_firstImage;
    key.firstForm = doc_.m_firstForm;
    key.elements = doc_.ElementCount();
    key.generation = v_.LayoutGeneration();
    key.rect = v_.m_layoutRect;
    key.hScroll = v_.m_hScrollPos;
    key.lineHeight = v_.m_lineHeight;
    key.lineSpacing = v_.g_lineSpacing;
    key.curFont = v_.m_curFont;
    key.edits = v_.m_editCount;
    key.buttons = v_.m_buttonCount;
    key.lists = v_.m_listCount;
    key.dpi = v_.g_screenDpi;
    PaintResumeCache& cache = v_.ResumeCache();
    cache.Use(key);
    return &cache;
}

PassSnapshot LayoutPass::Capture(HtmlElement* element, std::size_t index) const
{
    const std::int64_t scroll = v_.m_vScrollPos;
    PassSnapshot s;
    s.index = index;
    s.element = element;
    s.anchorsBefore = anchorsSeen_;
    s.writesBefore = writesSeen_;
    s.bounds = bounds_;
    s.lineHeight = v_.m_lineHeight;
    s.penX = v_.m_penX;
    s.penYDoc = v_.m_penY + scroll;
    s.lineTopDoc = lineTop_ + scroll;
    s.curFont = v_.m_curFont;
    s.fontSizeDelta = v_.m_fontSizeDelta;
    s.bold = v_.m_bold;
    s.italic = v_.m_italic;
    s.inLink = v_.m_inLink;
    s.lineSpacing = v_.g_lineSpacing;
    s.local = local_;
    s.fontSelected = selectedFont_ != nullptr;
    if (selectedFont_ != nullptr) s.selectedFont = *selectedFont_;
    s.textColour = textColour_;
    return s;
}

void LayoutPass::Restore(const PassSnapshot& s)
{
    const std::int64_t scroll = v_.m_vScrollPos;
    anchorsSeen_ = s.anchorsBefore;
    writesSeen_ = s.writesBefore;
    bounds_ = s.bounds;
    v_.m_lineHeight = s.lineHeight;
    v_.m_penX = s.penX;
    v_.m_penY = Wrap32(s.penYDoc - scroll);
    lineTop_ = Wrap32(s.lineTopDoc - scroll);
    v_.m_curFont = s.curFont;
    v_.m_fontSizeDelta = s.fontSizeDelta;
    v_.m_bold = s.bold;
    v_.m_italic = s.italic;
    v_.m_inLink = s.inLink;
    v_.g_lineSpacing = s.lineSpacing;
    local_ = s.local;
    doc_.m_curAnchor = nullptr;  // every link of a prefix is skipped
    if (s.fontSelected) {
        dc_.SelectFont(s.selectedFont);
        selectedFont_ = &s.selectedFont;
    }
    SetTextColour(s.textColour);

    // What the prefix's elements write on every pass, at this scroll position.
    const std::vector<PrefixWrite>& writes = resume_->Writes();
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
    const std::int64_t scroll = v_.m_vScrollPos;
    // Skipped for lying above the rectangle, not below it.
    if (e.layoutYEnd - scroll >= std::int64_t{paint_.top} - 100) {
        inPrefix_ = false;
        return;
    }
    Raise(bounds_.skippableYEnd, e.layoutYEnd);
    if (e.type == ELEM_A && e.anchor != nullptr) ++anchorsSeen_;
}

void LayoutPass::TrackHandled(const HtmlElement& e)
{
    const bool skippable = e.type == ELEM_TEXT || e.type == ELEM_INPUT || (e.type == ELEM_A && e.anchor != nullptr);
    if (skippable) {  // it met the rectangle
        inPrefix_ = false;
        return;
    }
    const std::int64_t scroll = v_.m_vScrollPos;
    Raise(bounds_.lineTopAfter, lineTop_ + scroll);
    if (probeRuleY_) Raise(bounds_.ruleY, *probeRuleY_ + scroll);
    if (probeImageBottom_) Raise(bounds_.imageBottom, *probeImageBottom_ + scroll);
    if (probeAltY_) Raise(bounds_.altY, *probeAltY_ + scroll);
    if (!bounds_.Allows(v_.m_vScrollPos, paint_)) {
        inPrefix_ = false;
        return;
    }
    PrefixWrite w;
    if (e.type == ELEM_IMG && e.isStart && e.image != nullptr && e.image->bitmap) {
        w.kind = PrefixWrite::Kind::Image;
        w.record = e.image;
        w.left = e.image->x;
        w.topDoc = e.image->y + scroll;
        w.width = e.image->width;
        w.height = e.image->height;
    } else if (e.type == ELEM_SELECT && e.isStart && e.select != nullptr &&
               InRange(e.select->controlId, kFirstListId, v_.m_listCount)) {
        w = BoxWrite(PrefixWrite::Kind::Select, *e.select, scroll);
    } else if (e.type == ELEM_TEXTAREA && e.isStart && e.textArea != nullptr &&
               InRange(e.textArea->controlId, kFirstEditId, v_.m_editCount)) {
        w = BoxWrite(PrefixWrite::Kind::TextArea, *e.textArea, scroll);
    } else {
        return;
    }
    resume_->NoteWrite(writesSeen_++, w);
}
