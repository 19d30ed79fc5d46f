// A page laid out on the recording device.
#include "LayoutHarness.h"

#include <sstream>

#include "state/core/AppSettings.h"
#include "document/core/HtmlParser.h"


LayoutHarness::LayoutHarness(LayoutRect rect) : fonts(AppSettings::DefaultFonts()), layout(fonts)
{
    layout.CreateFonts(96);
    layout.m_layoutRect = rect;
    layout.onDocumentHeight = [this](std::int32_t h) { reportedHeights.push_back(h); };
}

void LayoutHarness::Load(std::string_view html)
{
    model.ClearPage();
    ParsePage(model, html.data(), html.size());
    layout.m_relayoutPending = 1;
}

void LayoutHarness::Relayout()
{
    layout.m_relayoutPending = 1;
    layout.m_paintRect = layout.ChoosePaintRect(std::nullopt);
    layout.OnDraw(model, dc);
    layout.m_paintRect.reset();
}

void LayoutHarness::Paint(PaintRect update)
{
    layout.m_paintRect = layout.ChoosePaintRect(update);
    layout.OnDraw(model, dc);
    layout.m_paintRect.reset();
}

std::vector<DrawnText> LayoutHarness::Texts() const
{
    std::vector<DrawnText> out;
    for (const std::string& line : dc.LinesStartingWith("text ")) {
        DrawnText t;
        std::istringstream in(line.substr(5));
        in >> t.x >> t.y;
        const std::size_t open = line.find('"');
        t.text = line.substr(open + 1, line.size() - open - 2);
        out.push_back(t);
    }
    return out;
}

std::vector<DrawnText> LayoutHarness::Words() const
{
    std::vector<DrawnText> out;
    for (DrawnText& t : Texts())
        if (t.text != " ") out.push_back(std::move(t));
    return out;
}

HtmlElement* LayoutHarness::FirstOfType(ElementType type, int nth) const
{
    for (HtmlElement* e = model.m_firstElement; e != nullptr; e = e->next)
        if (e->type == type && nth-- == 0) return e;
    return nullptr;
}
