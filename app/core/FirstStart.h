#pragma once
// The first start of a packaged program. The package keeps its shared files in
// <prefix>/share/ulvane beside <prefix>/bin; a home that has no home/ folder yet
// gets the default homepage and a copy of the host agent from there, the way
// the installer fills a tree of its own.

#include <string>

// <prefix>/share/ulvane when the program runs from <prefix>/bin and that folder
// holds the default homepage; empty otherwise (a build tree, an installer's tree).
std::string InstalledDataDirectory(const std::string& executableDir);

// Copies homepage.htm and the host agent into <home>/home/ when that folder does
// not exist yet. Returns the path of the agent's copy, or empty when nothing was done.
std::string FurnishNewHome(const std::string& home, const std::string& dataDir);

// The message that tells a new user where the files went and where the agent is.
std::string FirstStartNote(const std::string& home, const std::string& agentCopy);
