/*
 * Builds a POSIX shell script that closes the running terminal by its process id and then puts the
 * downloaded update in place. It also writes that script into the program folder and supplies a
 * launcher that starts it detached. handoverScript checks the plan before producing any text, so
 * writeHandoverScript throws rather than writes for a rejected plan. Callers write the script
 * first and then start it through the ScriptLauncher, passing the returned path and the program
 * folder.
 */
#include "update_handover.h"
#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace platform {

using kestrel::Failure;

namespace {

// One single-quoted shell word.
QString quoted(const QString& text) {
    // Each embedded quote becomes '\'' (close quoting, escaped quote, reopen), so it's becomes
    // 'it'\''s' and the shell reads one literal word.
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

void validate(const HandoverPlan& plan) {
    // Process id 0 is the default of an unset plan, and kill with pid 0 signals the whole process
    // group; 1 is the init process.
    if (plan.processId < 2)
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The update cannot hand over: no valid process id (%1)").arg(plan.processId));
    // The script changes into this folder and its exit trap deletes $folder/script, so a relative
    // folder would depend on the starting directory.
    if (plan.folder.isEmpty() || !QDir::isAbsolutePath(plan.folder))
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The update cannot hand over: the program folder must be an absolute path"));
    const QString& name = plan.programFile;
    // The script runs mv or rm on "$program" inside the folder, so the name must be a single entry
    // there and never the download or the script itself; names holding a newline or NUL are
    // refused as well.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..") || name == updateDownloadName() || name == handoverScriptName() ||
        name.contains(QLatin1Char('\n')) || name.contains(QChar(0)))
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The update cannot hand over: \"%1\" is not a program file name").arg(name));
}

} // namespace

QString handoverScript(const HandoverPlan& plan) {
    validate(plan);
    // The cleaned folder drops trailing slashes and dot parts and matches the path that
    // writeHandoverScript builds.
    const QString folder = QDir::cleanPath(plan.folder);
    QString s;
    s += QStringLiteral(
        "#!/bin/sh\n"
        "# Hands the terminal over to its downloaded update. Written by the terminal\n"
        "# into its program folder and started there; it deletes itself when done.\n");
    // The folder is single-quoted, so spaces or $ in it stay literal when the shell assigns it.
    s += QStringLiteral("folder=%1\n").arg(quoted(folder));
    s += QStringLiteral("pid=%1\n").arg(plan.processId);
    s += QStringLiteral("program=%1\n").arg(quoted(plan.programFile));
    // Values below 1 become 1; with 0 the first check of the wait loop would give up at once while
    // the terminal is still closing.
    s += QStringLiteral("wait_seconds=%1\n").arg(std::max(1, plan.waitSeconds));
    // Both %1 take the script name: the EXIT trap deletes the script on every exit path, and the
    // give-up message names it. running treats a zombie as ended. The loop checks once per second
    // and exits with 1 after wait_seconds checks, before any file is touched.
    s += QStringLiteral(
        "cd \"$folder\" || exit 1\n"
        "trap 'rm -f -- \"$folder/%1\"' EXIT\n"
        "\n"
        "running() {\n"
        "    kill -0 \"$pid\" 2>/dev/null || return 1\n"
        "    # A process that has ended but is not yet reaped counts as ended.\n"
        "    state=$(ps -o stat= -p \"$pid\" 2>/dev/null) || return 0\n"
        "    case $state in Z*) return 1 ;; esac\n"
        "    return 0\n"
        "}\n"
        "\n"
        "# Ask the running terminal, and only it, to close; wait for it to end.\n"
        "kill -TERM \"$pid\" 2>/dev/null\n"
        "waited=0\n"
        "while running; do\n"
        "    if [ \"$waited\" -ge \"$wait_seconds\" ]; then\n"
        "        echo \"%1: the terminal (process $pid) did not close; nothing was changed\" >&2\n"
        "        exit 1\n"
        "    fi\n"
        "    sleep 1\n"
        "    waited=$((waited + 1))\n"
        "done\n"
        "\n")
             .arg(handoverScriptName());
    // Auto method: the download is renamed over the program file, then started under nohup in the
    // background with all its streams detached, so it outlives the script.
    if (!plan.installer) {
        s += QStringLiteral(
            "# The download takes the program file's place and is started.\n"
            "mv -f -- %1 \"$program\" || exit 1\n"
            "nohup \"./$program\" </dev/null >/dev/null 2>&1 &\n"
            "exit 0\n")
                 .arg(updateDownloadName());
    } else {
        // Installer method: the old program is deleted first, then the download runs in the
        // foreground; the script, and with it the trap, ends only when the installer returns.
        s += QStringLiteral(
            "# The program file goes; the downloaded installer puts the new one in place.\n"
            "rm -f -- \"$program\" || exit 1\n"
            "./%1\n"
            "exit 0\n")
                 .arg(updateDownloadName());
    }
    return s;
}

QString writeHandoverScript(const HandoverPlan& plan) {
    const QString text = handoverScript(plan);
    const QString path = QDir::cleanPath(plan.folder) + QLatin1Char('/') + handoverScriptName();
    // QSaveFile writes to a temporary file and commit renames it into place, so an earlier script
    // is replaced whole; on any failure before commit nothing replaces it.
    QSaveFile file(path);
    // Owner-only rwx is set before commit so the committed file is already executable; any failing
    // step throws with the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        !file.commit())
        throw Failure(kestrel::failure::FileOperation,
                      QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return path;
}

ScriptLauncher detachedScriptLauncher() {
    return [](const QString& script, const QString& folder) {
        // The script runs through /bin/sh with the folder as its working directory; the call does
        // not wait, and the bool only reports whether the process started.
        return QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, folder);
    };
}

} // namespace platform
