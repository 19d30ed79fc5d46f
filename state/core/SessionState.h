#pragma once
// The run-time state the rooms share while the program runs: where its files
// live, what is on display, and the flags of a retrieval, the dialer and the
// windows. The application owns the one instance and hands it to the rooms.

#include <cstdint>
#include <string>

struct SessionState {
    std::string homeDir;                       // up to 127 characters
    std::string currentAddress;                // up to 255 characters
    std::string lastRemoteAddress = "http://"; // offered by Open Remote

    bool busy = false;           // a retrieval from the host is in progress
    bool stopRequested = false;  // Stop Transfer asks the running loop to stop
    bool connected = false;      // the dialer saw the connect string
    bool terminalActive = true;  // the terminal view is the active view
    bool phoneBookOpen = false;
    bool configEdited = false;   // the configuration file was opened in an editor this run
    bool reloading = false;
    bool batchRunning = false;

    std::string progressText;    // status text the host wait loop spins over
    std::string lastPhoneNumber;
    std::string pickedLink;      // right-click result, "@#@" when nothing usable
    std::uint16_t formResultCounter = 0;  // numbers the form answers "post%d.htm"
    std::uint16_t imageMapCounter = 0;    // numbers the server-side image-map answers "imap%d.htm"

    // <homeDir>/home/<name>, or <homeDir>/cache, joined with '/'.
    std::string HomeFile(const std::string& name) const { return homeDir + "/home/" + name; }
    std::string CacheDir() const { return homeDir + "/cache"; }
    std::string DownloadDir() const { return homeDir + "/download"; }
    // A setting that names a file: an absolute path is used unchanged; any
    // other name, with directories or without, is a file below <homeDir>/home/
    // (never relative to the working directory, which is the cache).
    std::string UserFile(const std::string& setting) const
    {
        return !setting.empty() && setting.front() == '/' ? setting : HomeFile(setting);
    }
};
