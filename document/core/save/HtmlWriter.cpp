/*
 * Passes the page through in pieces from TextLineReader; a piece without an image tag goes
 * straight to the output. Otherwise the text before the tag is written, the tag is gathered until
 * its ">" and handed to RewriteImageTag, and the rest of the piece follows as it was. Local images
 * named by the rewrites are collected along the way.
 */
#include "document/core/save/HtmlWriter.h"

#include "document/core/save/ImageTagRewriter.h"
#include "document/core/save/TextLines.h"

namespace {

constexpr std::string_view kImageTagStart = "<img ";

}  // namespace

std::vector<std::string> WriteHtmlCopy(std::istream& source, std::ostream& out,
                                       std::string_view pageAddress, const AddressServices& services)
{
    std::vector<std::string> images;
    TextLineReader reader(source);
    std::string line;
    while (reader.Next(line)) {
        const std::size_t tagStart = AsciiLowered(line).find(kImageTagStart);
        if (tagStart == std::string::npos) {
            out << line;
            continue;
        }
        out.write(line.data(), static_cast<std::streamsize>(tagStart));
        std::string tag = line.substr(tagStart);
        std::size_t close = tag.find('>');
        bool closed = close != std::string::npos;
        while (!closed && reader.Next(line)) {
            const std::size_t closeInLine = line.find('>');
            closed = closeInLine != std::string::npos;
            // Worked out before the append, so it indexes the joined tag: 40 characters held and
            // ">" at 5 in the new piece give 45.
            close = tag.size() + closeInLine;
            tag += line;
        }
        if (!closed)
            break;  // the tag never ends: it is not written
        ImageTagRewrite rewrite = RewriteImageTag(std::string_view(tag).substr(0, close), pageAddress, services);
        out << rewrite.tag;
        out.write(tag.data() + close, static_cast<std::streamsize>(tag.size() - close));
        if (rewrite.localImage)
            images.push_back(std::move(*rewrite.localImage));
    }
    return images;
}
