#pragma once
// The media dispatch: what a fetched or found file becomes, by its name.

#include <string>

#include "retrieval/RetrievalContext.h"

// `file`: a bare cache name or a local path; `address`: where it came from;
// `fresh`: fetched just now (a page on display from the same file is read again).
void DispatchFile(const RetrievalContext& retrieval, const std::string& file, const std::string& address, bool fresh = false);

// The answer of a submitted form: dispatched the same way, but a file that
// nothing takes is left without a message.
void DispatchFormAnswer(const RetrievalContext& retrieval, const std::string& file, const std::string& address);

// "<address> has been downloaded and saved as <homeDir>/cache/<file>"
std::string SavedAsMessage(const std::string& address, const std::string& homeDir, const std::string& file);

// What a local file of no known kind gets instead: nothing was downloaded.
std::string NotAPageMessage(const std::string& address);
