#pragma once
// A ports file whose four ports name a device that does not exist, so a test
// that starts the program never opens the machine's own serial devices.

#include <filesystem>
#include <fstream>
#include <string>

inline void WriteNoLinePorts(const std::string& homeDir)
{
    const std::filesystem::path dir = std::filesystem::path(homeDir) / "home";
    std::filesystem::create_directories(dir);
    std::ofstream ports(dir / "ports");
    for (int port = 1; port <= 4; ++port)
        ports << "com" << port << " /nonexistent/ulvane-test-line" << port << "\n";
}
