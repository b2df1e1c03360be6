/*
 * Runs one script at a time in a shell process and reports its end by signal. m_shell is the
 * current process, and null means idle; start first stops the process before it, whose end is then
 * not reported. The handlers keep their own shell pointer and compare it with m_shell before they
 * answer.
 */
#include "task/ScriptShellJob.h"

#include "platform/AtomicFile.h"
#include "vocabulary/ToolContract.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

namespace vireo {

ScriptShellJob::ScriptShellJob(QObject* parent) : QObject(parent) {}

ScriptShellJob::~ScriptShellJob() {
    stop();
}

bool ScriptShellJob::start(const QString& workDir, const QStringList& lines) {
    stop();
    const QString script = workDir + QLatin1String(tools::kScriptFileName);
    QFile::remove(script);
    if (!writeLinesAtomically(script, lines)) {
        // Put off to the event loop, so the caller has its false before the signal arrives.
        QTimer::singleShot(0, this, [this] { emit finished(false); });
        return false;
    }
    m_shell = new QProcess(this);
    m_shell->setProgram(workDir + QLatin1String(tools::kScriptShell));
    m_shell->setArguments({QLatin1String(tools::kScriptFileName)});
    m_shell->setWorkingDirectory(workDir);
    m_shell->setStandardInputFile(QProcess::nullDevice());
    m_shell->setStandardOutputFile(QProcess::nullDevice());
    m_shell->setStandardErrorFile(QProcess::nullDevice());
    QProcess* shell = m_shell;
    // The answer is true for any end of a started shell, whatever its exit code.
    connect(shell, &QProcess::finished, this, [this, shell] {
        shell->deleteLater();
        if (m_shell == shell) {
            m_shell = nullptr;
            emit finished(true);
        }
    });
    connect(shell, &QProcess::errorOccurred, this, [this, shell](QProcess::ProcessError error) {
        // A crash also raises QProcess::finished, so answering it here would report it twice.
        if (error != QProcess::FailedToStart || m_shell != shell)
            return;
        shell->deleteLater();
        m_shell = nullptr;
        emit finished(false);
    });
    shell->start();
    return true;
}

bool ScriptShellJob::isRunning() const {
    return m_shell != nullptr;
}

void ScriptShellJob::stop() {
    if (!m_shell)
        return;
    QProcess* shell = m_shell;
    m_shell = nullptr; // what it reports from now on is no answer to anyone
    shell->disconnect(this);
    // The disconnect dropped the handler that deleted the shell, so its deletion is tied to its
    // end anew.
    connect(shell, &QProcess::finished, shell, &QObject::deleteLater);
    shell->terminate();
    // The shell ends its group on the signal at once; one that does not is not left behind.
    QTimer::singleShot(3000, shell, [shell] { shell->kill(); });
}

QStringList readTextLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLocal8Bit(line);
    }
    // Two lines with line ends split into three pieces, the last one empty; only that one goes,
    // and blank lines before it stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace vireo
