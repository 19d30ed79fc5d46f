#pragma once
// What kind of thing a fetched or local file is, by its name: one for a viewer
// program of the user's table, a sound, a movie, a page, a picture (a cache
// name ending like GIF, BMP, PNG, JPEG or WebP, tested after every other
// kind), or anything else.
// Opening an address and following a link test the same kinds in slightly
// different orders.

#include <string>
#include <string_view>
#include <vector>

#include "state/core/AppSettings.h"

enum class MediaKind { Program, Sound, Movie, Page, Picture, Other };

struct MediaChoice {
    MediaKind kind = MediaKind::Other;
    std::string program;  // Program: the table's program; Movie: the movie player
};

enum class MediaOrder {
    OpenAddress,   // programs, sounds, pages, movies
    LinkDispatch,  // programs, sounds, movies, pages
};

MediaChoice ChooseMedia(std::string_view file, const std::vector<MediaProgram>& programs, MediaOrder order);

extern const char* const kMoviePlayer;  // "mplayer.exe"
