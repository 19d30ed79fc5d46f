#include "browse/PicturePage.h"

#include <fstream>

#include "browse/core/PicturePageText.h"
#include "ulvport/core/FileReplace.h"

bool OpenPicturePage(const BrowseContext& browse, const RereadPage& reread, const std::string& file,
                     const std::string& address, bool replace, bool fresh)
{
    const std::string cacheDir = browse.retrieval.session.CacheDir();
    const std::string page = PicturePageName(file);
    const std::string pagePath = CachePath(cacheDir, page);
    const std::string written = pagePath + ".tmp";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << PicturePageText(address, CachePath(cacheDir, file));
        out.close();
        if (out.fail()) {
            std::remove(written.c_str());
            return false;
        }
    }
    if (!ulvport::ReplaceFileWith(written, pagePath))
        return false;
    return OpenPageFile(browse, reread, page, address, replace, fresh);
}
