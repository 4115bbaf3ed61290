#pragma once
// The hand-over of a checked update: a POSIX shell script written into the
// program folder asks the running terminal to close (by its process id, with
// SIGTERM, a normal close request), waits for it to end within a time limit,
// and then either renames the download over the program file and starts it
// ("auto"), or deletes the program file and runs the download as an installer.
// The script deletes itself however it ends; when the terminal does not end in
// time it changes nothing.
#include <QString>
#include <functional>

namespace platform {

// Files in the program folder.
inline QString updateDownloadName() { return QStringLiteral("update.exe"); }
inline QString handoverScriptName() { return QStringLiteral("test.sh"); }

// Exactly "auto" (case-sensitive): the download is the program itself.
inline bool isAutoUpdateMethod(const QString& method) { return method == QLatin1String("auto"); }

struct HandoverPlan {
    QString folder;       // the program folder (absolute)
    QString programFile;  // the program's file name in that folder
    bool installer = false;
    qint64 processId = 0; // the running terminal
    int waitSeconds = 60; // how long the script waits for it to end
};

// The script's text. Fails (kestrel::Failure) on a plan it cannot carry out
// safely: a process id below 2, a program file name with a folder in it or
// one of the update's own file names, a relative folder.
QString handoverScript(const HandoverPlan& plan);

// Writes the script into the plan's folder, replacing an earlier one, and
// returns its path. Fails (kestrel::Failure) when it cannot be written.
QString writeHandoverScript(const HandoverPlan& plan);

// Starts a script in a folder without waiting; true when it started.
using ScriptLauncher = std::function<bool(const QString& script, const QString& folder)>;
ScriptLauncher detachedScriptLauncher();

} // namespace platform
