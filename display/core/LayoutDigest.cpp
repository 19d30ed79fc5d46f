// Text digests of passes for tests and fuzzing.
#include "display/core/LayoutDigest.h"

namespace {

template <typename Record>
void AddBox(std::string& out, char tag, const Record& r)
{
    out += tag;
    out += ' ' + std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.right) + ' ' +
           std::to_string(r.bottom) + '\n';
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

std::string ModelBoxesDigest(const PageModel& model)
{
    std::string out;
    for (const HtmlAnchor* a = model.m_firstAnchor; a; a = a->next) {
        AddBox(out, 'a', *a);
        out += std::to_string(a->twoLines) + '\n';
    }
    for (const HtmlImage* i = model.m_firstImage; i; i = i->next)
        out += "i " + std::to_string(i->x) + ' ' + std::to_string(i->y) + ' ' + std::to_string(i->width) + ' ' +
               std::to_string(i->height) + '\n';
    for (const HtmlForm* f = model.m_firstForm; f; f = f->next) {
        for (const HtmlInput* in = f->firstInput; in; in = in->next) AddBox(out, 'n', *in);
        for (const HtmlTextArea* t = f->firstTextArea; t; t = t->next) AddBox(out, 't', *t);
        for (const HtmlSelect* s = f->firstSelect; s; s = s->next) AddBox(out, 's', *s);
    }
    return out;
}

namespace {

template <typename Record>
std::array<std::int32_t, 4> BoxOf(const Record& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

template <typename Record>
void SetBox(Record& r, const std::array<std::int32_t, 4>& b)
{
    r.left = b[0];
    r.top = b[1];
    r.right = b[2];
    r.bottom = b[3];
}

// Calls `visit` on every input, text area and select, in form order.
template <typename Model, typename Visit>
void ForEachControl(Model& model, Visit visit)
{
    for (auto* f = model.m_firstForm; f; f = f->next) {
        for (auto* in = f->firstInput; in; in = in->next) visit(*in);
        for (auto* t = f->firstTextArea; t; t = t->next) visit(*t);
        for (auto* s = f->firstSelect; s; s = s->next) visit(*s);
    }
}

} // namespace

SavedBoxes SaveBoxes(const PageModel& model)
{
    SavedBoxes saved;
    for (const HtmlAnchor* a = model.m_firstAnchor; a; a = a->next) saved.anchors.push_back(*a);
    for (const HtmlImage* i = model.m_firstImage; i; i = i->next) saved.images.push_back(*i);
    ForEachControl(model, [&](const auto& r) { saved.controls.push_back(BoxOf(r)); });
    return saved;
}

void RestoreBoxes(PageModel& model, const SavedBoxes& saved)
{
    std::size_t k = 0;
    for (HtmlAnchor* a = model.m_firstAnchor; a && k < saved.anchors.size(); a = a->next, ++k) {
        SetBox(*a, BoxOf(saved.anchors[k]));
        a->twoLines = saved.anchors[k].twoLines;
    }
    k = 0;
    for (HtmlImage* i = model.m_firstImage; i && k < saved.images.size(); i = i->next, ++k) {
        i->x = saved.images[k].x;
        i->y = saved.images[k].y;
        i->width = saved.images[k].width;
        i->height = saved.images[k].height;
    }
    k = 0;
    ForEachControl(model, [&](auto& r) {
        if (k < saved.controls.size()) SetBox(r, saved.controls[k++]);
    });
}

std::vector<std::string> DrawnCalls(const RecordingDevice& dc)
{
    std::vector<std::string> out;
    std::string font = "none", colour = "none", background = "none";
    for (const std::string& line : dc.Lines()) {
        if (StartsWith(line, "font ")) font = line;
        else if (StartsWith(line, "color ")) colour = line;
        else if (StartsWith(line, "bk ")) background = line;
        else if (StartsWith(line, "text ") || StartsWith(line, "line ") || StartsWith(line, "image "))
            out.push_back(font + " | " + colour + " | " + background + " | " + line);
        else
            out.push_back(line);  // control moves
    }
    return out;
}
