#pragma once
// Placeholder until the settings module lands: replaced whole by it.
struct AppSettings {
};
