// A page laid out on the recording device.
#include "LayoutHarness.h"

#include <sstream>

#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlParser.h"

namespace {

void Put16(std::string& s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A grey 24-bit BMP file.
std::string Bmp24(int width, int height)
{
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + row * static_cast<std::uint32_t>(height);
    std::string s = "BM";
    Put32(s, size);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(width));
    Put32(s, static_cast<std::uint32_t>(height));
    Put16(s, 1);
    Put16(s, 24);
    for (int i = 0; i < 6; ++i) Put32(s, 0);
    s.append(row * static_cast<std::size_t>(height), '\x80');
    return s;
}

HtmlImage* NthImage(PageModel& model, int nth)
{
    HtmlImage* image = model.m_firstImage;
    for (int i = 0; image != nullptr && i < nth; ++i) image = image->next;
    return image;
}

} // namespace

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
    layout.g_paintRect = layout.ChoosePaintRect(std::nullopt);
    layout.OnDraw(model, dc);
    layout.g_paintRect.reset();
}

void LayoutHarness::Paint(PaintRect update)
{
    layout.g_paintRect = layout.ChoosePaintRect(update);
    layout.OnDraw(model, dc);
    layout.g_paintRect.reset();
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

std::shared_ptr<CPageDibFile> LayoutHarness::AttachPicture(int nth, int width, int height)
{
    auto picture = std::make_shared<CPageDibFile>();
    std::istringstream in(Bmp24(width, height));
    picture->ReadFrom(in);
    if (HtmlImage* image = NthImage(model, nth)) image->bitmap = picture;
    return picture;
}

std::shared_ptr<CPageDibFile> LayoutHarness::AttachEmptyPicture(int nth)
{
    auto picture = std::make_shared<CPageDibFile>();
    std::istringstream in("not a bitmap at all");
    picture->ReadFrom(in);
    if (HtmlImage* image = NthImage(model, nth)) image->bitmap = picture;
    return picture;
}
