/*
 * Copies a page's images into the directory of the saved file. Each image path is split into
 * directory and name, a bare name is looked up in the cache, and the name alone is joined to the
 * target's directory. CopyFileInBlocks does the copying and reports whether it counts.
 */
#include "document/core/save/ImageCopies.h"

#include <filesystem>
#include <fstream>

#include "document/core/save/AddressServices.h"

namespace {

struct SplitPath {
    std::string directory;  // up to and including the last "/"
    std::string name;
};

// The two parts joined give the path back: "/a/b.gif" splits into "/a/" and "b.gif", while "b.gif"
// has an empty directory.
SplitPath SplitAtLastSlash(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

bool CopyFileInBlocks(const std::string& from, const std::string& to)
{
    // Opening the destination first would empty the source when both are one file.
    if (SameFile(from, to))
        return false;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    char block[256];
    // The last, short read ends the loop but still delivers its bytes through gcount: 600 bytes go
    // out as 256, 256 and 88.
    while (in) {
        in.read(block, sizeof block);
        if (in.gcount() > 0)
            out.write(block, in.gcount());
    }
    // Closing flushes what is still buffered, so a late write failure shows in the test below.
    out.close();
    if (in.bad() || !out) {
        std::error_code ignored;
        std::filesystem::remove(to, ignored);
        return false;
    }
    return true;
}

int CopyImagesBeside(const std::vector<std::string>& images, const std::string& saveTargetPath,
                     const std::string& homeDir)
{
    const std::string targetDirectory = SplitAtLastSlash(saveTargetPath).directory;
    int copied = 0;
    for (const std::string& image : images) {
        SplitPath source = SplitAtLastSlash(image);
        if (source.directory.empty())
            source.directory = homeDir + "/cache/";
        if (source.name.empty() || StartsWithIgnoringCase(saveTargetPath, source.directory))
            continue;
        // An image of the saved page's own name would overwrite the page.
        const std::string destination = targetDirectory + source.name;
        if (destination == saveTargetPath || SameFile(destination, saveTargetPath))
            continue;
        if (CopyFileInBlocks(source.directory + source.name, destination))
            ++copied;
    }
    return copied;
}
