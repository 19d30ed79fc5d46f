#pragma once
// Edit HTML Source (33810), Edit Configuration File (33812) and Edit Hot List
// File (33832): an editor program started on the file.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class CommandTarget;

void RegisterEditorCommands(CommandTarget& app);

// Starts the program of `commandText` (its first word; the rest are its
// arguments) with `file` as its last argument. A name ending in ".exe" is
// looked up without it, and when no such program exists the file goes to the
// desktop's opener. Nothing is reported when nothing starts.
void StartEditor(const std::string& commandText, const std::string& file);

// Where programs are started; tests put a recorder here.
using ProgramStarter = std::function<void(const QString& program, const QStringList& arguments)>;
ProgramStarter& EditorStarter();

// Rewrites `path` with DOS line ends (CR before every LF, lone CRs dropped)
// through "temp.u2d" in the current directory. False when the file stays as it was.
bool RewriteWithDosLineEnds(const std::string& path);

extern const char* const kRestartAfterConfigEditMessage;
