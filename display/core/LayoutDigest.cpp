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
