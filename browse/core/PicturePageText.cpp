#include "browse/core/PicturePageText.h"

namespace {

std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 32)
                out += c;
        }
    }
    return out;
}

// The last path segment of an address, without its query; the address itself
// when it has none.
std::string_view TitleOf(std::string_view address)
{
    std::string_view path = address.substr(0, address.find_first_of("?#"));
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last.empty() ? address : last;
}

}  // namespace

std::string PicturePageName(std::string_view pictureName)
{
    const std::size_t slash = pictureName.rfind('/');
    const std::string_view bare = slash == std::string_view::npos ? pictureName : pictureName.substr(slash + 1);
    return std::string(bare) + ".htm";
}

std::string PicturePageText(std::string_view address, std::string_view picturePath)
{
    const std::string title = Escaped(TitleOf(address).substr(0, 127));
    return "<html><head><title>" + title + "</title></head><body>\n<img src=\"file://" + Escaped(picturePath)
           + "\" alt=\"" + title + "\">\n</body></html>\n";
}
