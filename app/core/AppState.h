#pragma once
// The application-wide state that every room reads and writes: the settings,
// the page history and the run-time flags. One instance lives for the whole run
// (TheApp()); it holds no Qt so that cores and their tests can use it alone.

#include <string>

#include "app/core/AppSettings.h"
#include "app/core/PageHistory.h"

class CPagoraDoc;

struct AppState {
    AppSettings settings;
    PageHistory history;

    std::string homeDir;                       // up to 127 characters
    std::string currentAddress;                // up to 255 characters
    CPagoraDoc* currentDocument = nullptr;     // the one page document on display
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

AppState& TheApp();

// Services of the main frame that rooms below the application call without
// knowing its window class. The main frame installs itself at creation.
class FrameServices {
public:
    enum class ToolbarLayout { StartUp, PageView, TerminalView, PhoneBookView };

    virtual ~FrameServices() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowToolbarLayout(ToolbarLayout layout) = 0;
    virtual void AddAddressTitle(const std::string& title) = 0;
    virtual void RemoveAddressTitle(const std::string& title) = 0;
    virtual void ClearAddressList() = 0;
};

// The installed frame, or a silent stand-in when none exists (tests, start-up).
FrameServices& Frame();
void InstallFrameServices(FrameServices* frame);
