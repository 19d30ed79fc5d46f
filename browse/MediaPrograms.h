#pragma once
// Starting a viewer program on a file, and playing a sound.

#include <string>

// `program` is the program's command text (it may carry arguments); the file
// (a bare name in `cacheDir` or a path) goes last, as one argument. A name ending in ".exe" is looked up on PATH
// without it, and when it is not there the file is opened with the desktop's
// opener instead. A program that cannot start is ignored.
void RunMediaProgram(const std::string& cacheDir, const std::string& program, const std::string& file);

// Sounds play only where a sound service exists; otherwise nothing happens.
void PlaySoundFile(const std::string& file);
