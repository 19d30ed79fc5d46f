#include "app/EditorCommands.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <fstream>

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "framework/CommandTarget.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"
#include "ulvport/core/line/CommandSplit.h"

const char* const kRestartAfterConfigEditMessage =
    "You will need to restart this program after editing the configuration file in order to implement your new "
    "changes.";

ProgramStarter& EditorStarter()
{
    static ProgramStarter starter = [](const QString& program, const QStringList& arguments) {
        QProcess::startDetached(program, arguments);
    };
    return starter;
}

void StartEditor(const std::string& commandText, const std::string& file)
{
    const std::optional<std::vector<std::string>> words = ulvport::SplitCommandLine(commandText);
    if (!words || words->empty())
        return;
    std::string name = words->front();
    bool windowsName = false;
    if (name.size() > 4) {
        std::string end = name.substr(name.size() - 4);
        for (char& c : end)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        windowsName = end == ".exe";
    }
    if (windowsName)
        name.resize(name.size() - 4);
    QString program = QStandardPaths::findExecutable(QString::fromStdString(name));
    QStringList arguments;
    if (program.isEmpty() && name.find('/') == std::string::npos) {
        if (!windowsName)
            return;
        program = "xdg-open";
    } else {
        if (program.isEmpty())
            program = QString::fromStdString(name);
        for (std::size_t i = 1; i < words->size(); ++i)
            arguments << QString::fromStdString((*words)[i]);
    }
    arguments << QString::fromStdString(file);
    EditorStarter()(program, arguments);
}

bool RewriteWithDosLineEnds(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const char* const temp = "temp.u2d";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    char c;
    while (in.get(c)) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out.put('\r');
        out.put(c);
    }
    in.close();
    out.close();
    if (!out) {
        std::remove(temp);
        return false;
    }
    // Renamed straight over the page: the page file is never missing.
    if (std::rename(temp, path.c_str()) != 0) {
        std::remove(temp);
        return false;
    }
    return true;
}

void RegisterEditorCommands(CommandTarget& app)
{
    app.OnCommand(Cmd::EditHtmlSource, [] {
        AppState& state = TheApp();
        const HistoryEntry* entry = state.history.CurrentEntry();
        if (!entry || entry->path.empty())
            return;
        RewriteWithDosLineEnds(entry->path);
        StartEditor(state.settings.htmlSourceEditor, entry->path);
    });
    app.OnCommand(Cmd::EditConfigFile, [] {
        AppState& state = TheApp();
        const std::string ini = state.HomeFile("ulvane.ini");
        if (state.settings.saveSettingsOnExit)
            WriteSettings(state.settings, ini);
        FwMessageBox(kRestartAfterConfigEditMessage);
        StartEditor("notepad.exe", ini);
        state.configEdited = true;
    });
    app.OnCommand(Cmd::EditHotList, [] {
        AppState& state = TheApp();
        const std::string& setting = state.settings.hotListFile;
        const bool asIs = setting.find('/') != std::string::npos || setting.find('\\') != std::string::npos;
        StartEditor("notepad.exe", asIs ? setting : state.HomeFile(setting));
    });
}
