#include "document/core/PictureNames.h"

#include <array>

namespace {

struct Spelling {
    std::string_view text;
    PictureFormat format;
};

// Tested in this order: GIF and BMP first, as the loaders always did.
constexpr std::array<Spelling, 14> kSpellings{{
    {".gif", PictureFormat::Gif},   {".GIF", PictureFormat::Gif},   {".bmp", PictureFormat::Bmp},
    {".BMP", PictureFormat::Bmp},   {".png", PictureFormat::Png},   {".PNG", PictureFormat::Png},
    {".jpg", PictureFormat::Jpeg},  {".JPG", PictureFormat::Jpeg},  {".jpe", PictureFormat::Jpeg},
    {".JPE", PictureFormat::Jpeg},  {".webp", PictureFormat::Webp}, {".WEBP", PictureFormat::Webp},
    {".web", PictureFormat::Webp},  {".WEB", PictureFormat::Webp},
}};

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        const char b = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        if (a != b)
            return false;
    }
    return true;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfName(std::string_view name)
{
    for (const Spelling& spelling : kSpellings) {
        // ".web" alone is a cache name's cut ".webp": only at the end of a name,
        // so an address such as "http://www.web.org/" names no picture.
        const bool endOnly = spelling.text.size() == 4 && (spelling.text == ".web" || spelling.text == ".WEB");
        const bool found = endOnly ? EndsWithNoCase(name, spelling.text)
                                   : name.find(spelling.text) != std::string_view::npos;
        if (found)
            return spelling.format;
    }
    return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOfCacheName(std::string_view name)
{
    constexpr std::array<Spelling, 7> kEnds{{
        {".gif", PictureFormat::Gif},  {".bmp", PictureFormat::Bmp},  {".png", PictureFormat::Png},
        {".jpg", PictureFormat::Jpeg}, {".jpe", PictureFormat::Jpeg}, {".web", PictureFormat::Webp},
        {".webp", PictureFormat::Webp},
    }};
    for (const Spelling& end : kEnds)
        if (EndsWithNoCase(name, end.text))
            return end.format;
    return std::nullopt;
}
