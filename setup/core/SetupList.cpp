/*
 * Parses the list text into a SetupList. ReadSetupList gathers characters into lines and hands
 * each finished line to ApplyListLine, which recognises the key, cuts out the values and stores
 * them. Lines it cannot use are passed over silently, so parsing has no error result.
 */
#include "setup/core/SetupList.h"

#include <algorithm>

namespace ulv::setup {
namespace {

constexpr const char* kDefaultDirKey = "DEFAULT_INSTALL_DIR:";
constexpr const char* kCopyFileKey = "COPY_FILE:";
constexpr const char* kValueMark = ": ";

std::size_t SkipBlanks(const std::string& line, std::size_t pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    return pos;
}

// A value runs up to "#", a space, a line feed or the end of the line.
// Tabs do not end it. Advances pos to the character that ended it.
std::string TakeValue(const std::string& line, std::size_t& pos)
{
    // Without a terminator find_first_of gives npos, which min turns into the line length; at the
    // end of the line the value is simply empty.
    const std::size_t end = std::min(line.find_first_of("# \n", pos), line.size());
    std::string value = line.substr(pos, end - pos);
    pos = end;
    return value;
}

bool IsComment(const std::string& line)
{
    const std::size_t first = SkipBlanks(line, 0);
    return first == line.size() || line[first] == '#';
}

}  // namespace

std::string ToSlashSeparators(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string WithoutTrailingSeparator(std::string dir)
{
    if (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

void ApplyListLine(const std::string& line, const std::string& startDir, SetupList& list)
{
    if (IsComment(line))
        return;
    // The key may stand anywhere in the line, and the default directory wins when both keys occur.
    const bool isDefaultDir = line.find(kDefaultDirKey) != std::string::npos;
    const bool isCopyFile = !isDefaultDir && line.find(kCopyFileKey) != std::string::npos;
    if (!isDefaultDir && !isCopyFile)
        return;
    // The key's own colon is the first half of the mark, so a blank must follow it. In "COPY_FILE:
    // \a.exe \bin\a.exe" the mark is at 9 and the values start at 11; from "/mnt/" this yields
    // "/mnt/a.exe" and "/bin/a.exe".
    const std::size_t mark = line.find(kValueMark);
    if (mark == std::string::npos)
        return;
    std::size_t pos = SkipBlanks(line, mark + 2);
    if (isDefaultDir) {
        // A later line of this kind replaces the earlier value.
        list.defaultInstallDir = TakeValue(line, pos);
        return;
    }
    // Entries past the fiftieth are dropped, but default directory lines still count after that.
    if (list.files.size() >= kMaxCopyFiles)
        return;
    const std::string sourceName = TakeValue(line, pos);
    pos = SkipBlanks(line, pos);
    // A missing second value leaves the target name empty; the entry is stored anyway and
    // DestinationPath refuses it at copy time.
    const std::string targetName = TakeValue(line, pos);
    list.files.push_back({WithoutTrailingSeparator(startDir) + ToSlashSeparators(sourceName),
                          ToSlashSeparators(targetName)});
}

SetupList ReadSetupList(std::istream& in, const std::string& startDir)
{
    SetupList list;
    std::string line;
    // Tells a last line without a line feed from a file that ended right after one.
    bool lineOpen = false;
    const auto finishLine = [&] {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ApplyListLine(line, startDir, list);
        line.clear();
        lineOpen = false;
    };
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            finishLine();
            continue;
        }
        lineOpen = true;
        if (line.size() < kMaxListLineLength)
            line.push_back(c);
    }
    if (lineOpen)
        finishLine();
    return list;
}

}  // namespace ulv::setup
