// Pictures for layout tests.
#include "TestPictures.h"

#include <sstream>
#include <string>

#include "display/core/dib/CPageDibFile.h"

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

// A grey 24-bit BMP file, rows bottom up.
std::string Bmp24(int width, int height)
{
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    std::string s = "BM";
    Put32(s, 54 + row * static_cast<std::uint32_t>(height));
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

std::shared_ptr<CPageDibFile> Attach(PageModel& model, int nth, const std::string& file)
{
    HtmlImage* image = model.m_firstImage;
    for (int i = 0; image != nullptr && i < nth; ++i) image = image->next;
    auto picture = std::make_shared<CPageDibFile>();
    std::istringstream in(file);
    picture->ReadFrom(in);
    if (image != nullptr) image->bitmap = picture;
    return picture;
}

} // namespace

std::shared_ptr<CPageDibFile> AttachPicture(PageModel& model, int nthImage, int width, int height)
{
    return Attach(model, nthImage, Bmp24(width, height));
}

std::shared_ptr<CPageDibFile> AttachEmptyPicture(PageModel& model, int nthImage)
{
    return Attach(model, nthImage, "not a bitmap at all");
}
