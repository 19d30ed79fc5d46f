#pragma once
// What becomes of a file once it is on disk: the page window opens pages, the
// user's viewers and the movie player show other kinds, sounds are played.
// The application hands the browsing side's real ones to retrieval; tests
// hand it recorders.

#include <functional>
#include <string>

struct FileHandOver {
    // Opens `file` (a bare cache name or a local path) as the page on display
    // under `address`. With `replace` the current page is closed first.
    // `fresh`: the file was fetched just now, so a page already on display
    // from that same file is read again. True when a page was opened.
    std::function<bool(const std::string& file, const std::string& address, bool replace, bool fresh)> openPage;
    // Starts `program` on `file` (the command line program + " " + file).
    std::function<void(const std::string& program, const std::string& file)> runProgram;
    // Plays a sound without waiting for it.
    std::function<void(const std::string& file)> playSound;
    // Opens a picture file as a page of that one picture, with the arguments
    // of openPage. True when a page was opened.
    std::function<bool(const std::string& file, const std::string& address, bool replace, bool fresh)> openPicture;
    // Scrolls the page on display to its target named `name` (without the
    // '#'). False when there is no page or no such target.
    std::function<bool(const std::string& name)> showTarget;
};

struct MediaChoice;

// Hands `file` to the consumer of its kind in `handOver`: a program (or the
// movie player), the sound player or the page window (a picture as a page of
// its own when there is a picture page). False for any other kind, which
// nobody takes.
bool HandOverFile(const FileHandOver& handOver, const MediaChoice& choice, const std::string& file, const std::string& address,
                  bool replace, bool fresh);
