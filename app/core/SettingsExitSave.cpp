// SaveSettingsAtExit: either the whole file, or the file as it is with only
// the value under [Save Settings on Exit] set to "no".
#include <filesystem>
#include <fstream>

#include "app/core/Settings.h"
#include "app/core/SettingsText.h"
#include "ulvport/core/FileReplace.h"

namespace {

// Lines are compared on their first 20 characters, lower-cased.
bool IsSaveOnExitHeader(std::string piece)
{
    static const std::string kHeader = std::string("[save settings on exit]").substr(0, 20);
    piece.resize(std::min<std::size_t>(piece.size(), kHeader.size()));
    AsciiLowerInPlace(piece);
    return piece == kHeader;
}

// The line that replaces the value keeps the line end of the one it replaces.
std::string NoLineLike(const std::string& replaced)
{
    return replaced.size() >= 2 && replaced.compare(replaced.size() - 2, 2, "\r\n") == 0 ? "no\r\n"
                                                                                        : "no\n";
}

// Copies the file to tempPath, byte for byte except the marked value.
// Returns false when the copy could not be made.
bool CopyWithSavingOff(const std::string& iniPath, const std::string& tempPath, bool configEdited)
{
    std::ifstream in(iniPath, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    ConfigLineReader lines(in, ConfigLineReader::Mode::Raw);
    bool headerFound = false;
    std::string piece;
    while (lines.Next(piece)) {
        out << piece;
        if (!IsSaveOnExitHeader(piece))
            continue;
        headerFound = true;
        std::string value;
        const bool hasValue = lines.Next(value);
        if (configEdited) {
            out << value;
            continue;
        }
        // A header on the file's last line still gets its value on a line of its own.
        if (piece.back() != '\n')
            out << '\n';
        out << (hasValue ? NoLineLike(value) : "no\n");
    }
    if (!headerFound && !configEdited)
        out << "[Save Settings on Exit]\nno\n\n";
    out.close();
    return !out.fail() && !in.bad();
}

} // namespace

void SaveSettingsAtExit(AppSettings& settings, const std::string& iniPath, bool configEdited)
{
    if (settings.saveSettingsOnExit && !configEdited) {
        WriteSettings(settings, iniPath);
    } else {
        const std::string tempPath = SettingsTempPath(iniPath);
        if (CopyWithSavingOff(iniPath, tempPath, configEdited)) {
            ulvport::ReplaceFileWith(tempPath, iniPath);  // replaces it in one step
        } else {
            std::error_code error;
            std::filesystem::remove(tempPath, error);
        }
    }
    settings.mediaPrograms.clear();
    settings.mediaPrograms.shrink_to_fit();
}
