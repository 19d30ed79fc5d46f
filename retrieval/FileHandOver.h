#pragma once
// What becomes of a file once it is on disk: the page window opens pages, the
// user's viewers and the movie player show other kinds, sounds are played.
// The browsing side installs the real ones at start-up; tests install
// recorders.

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
};

FileHandOver& TheFileHandOver();

struct MediaChoice;

// Hands `file` to the installed consumer of its kind: a program (or the movie
// player), the sound player or the page window. False for any other kind,
// which nobody takes.
bool HandOverFile(const MediaChoice& choice, const std::string& file, const std::string& address, bool replace,
                  bool fresh);
