#include "retrieval/MediaRules.h"


#include "document/core/PictureNames.h"
#include "retrieval/core/AddressText.h"

const char* const kMoviePlayer = "mplayer.exe";

namespace {

bool ContainsAny(std::string_view file, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts)
        if (file.find(part) != std::string_view::npos)
            return true;
    return false;
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    return !end.empty() && text.size() >= end.size() && StartsWithNoCase(text.substr(text.size() - end.size()), end);
}

bool IsSound(std::string_view f) { return ContainsAny(f, {".wav", ".WAV"}); }
bool IsMovie(std::string_view f) { return ContainsAny(f, {".mov", ".MOV", ".avi", ".AVI"}); }
bool IsPage(std::string_view f)
{
    return ContainsAny(f, {".htm", ".HTM", ".sht", ".SHT", ".prl", ".PRL", ".cgi", ".CGI"});
}

} // namespace

MediaChoice ChooseMedia(std::string_view file, const std::vector<MediaProgram>& programs, MediaOrder order)
{
    for (const MediaProgram& entry : programs)
        if (EndsWithNoCase(file, entry.extension))
            return {MediaKind::Program, entry.program};
    if (IsSound(file))
        return {MediaKind::Sound, {}};
    const bool movie = IsMovie(file);
    const bool page = IsPage(file);
    if (order == MediaOrder::LinkDispatch && movie)
        return {MediaKind::Movie, kMoviePlayer};
    if (page)
        return {MediaKind::Page, {}};
    if (movie)
        return {MediaKind::Movie, kMoviePlayer};
    if (PictureFormatOfCacheName(file))
        return {MediaKind::Picture, {}};
    return {};
}
