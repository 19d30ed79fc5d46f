#pragma once
// Open Remote / Go to Site (32790): the typed address is normalised and opened.

#include <functional>
#include <optional>
#include <string>

#include "retrieval/RetrievalContext.h"

// The dialog, given the last typed address; none on Cancel. Tests answer it.
std::function<std::optional<std::string>(const std::string& lastAddress)>& GoToSiteAnswer();

void OpenRemote(const RetrievalContext& context);

extern const char* const kModemBusyMessage;  // "Modem is busy, please wait !"
