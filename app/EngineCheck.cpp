/*
 * Runs ffmpeg twice side by side and turns its two lists into the names of the parts that are
 * lacking. Each process that ends or fails to start reaches oneEnded(), and the second one to do
 * so reads both outputs and emits finished(). The time limit answers in their place when they take
 * too long.
 */
#include "app/EngineCheck.h"

#include <QRegularExpression>
#include <csignal>
#include <sys/prctl.h>

namespace vireo {

namespace {

// White space is required on both sides, so "mpeg4" is not found inside "msmpeg4v2". The name goes
// into the pattern unescaped and must hold no special characters.
bool listed(const QString& list, const char* name) {
    return list.contains(QRegularExpression(QStringLiteral("\\s%1\\s").arg(QLatin1String(name))));
}

} // namespace

QStringList missingEngineParts(const QString& encoders, const QString& filters) {
    if (encoders.isEmpty())
        return {QStringLiteral("ffmpeg")};
    QStringList missing;
    for (const char* encoder : {"mpeg4", "libxvid", "libmp3lame"})
        if (!listed(encoders, encoder))
            missing << QLatin1String(encoder);
    // ffmpeg has its "subtitles" filter only when built with libass, so the filter stands for the
    // library.
    if (!listed(filters, "subtitles"))
        missing << QStringLiteral("libass");
    return missing;
}

QString engineMessage(const QStringList& missing) {
    return QStringLiteral("Vireo needs ffmpeg with the mpeg4, libxvid and libmp3lame encoders and "
                          "libass. Missing: ") +
           missing.join(QStringLiteral(", ")) + u'.';
}

EngineCheck::EngineCheck(QObject* parent) : QObject(parent) {
    m_limit.setSingleShot(true);
    m_limit.setInterval(10000);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        // Zeroed before the kills, so that the ends they cause cannot emit a second answer.
        m_running = 0;
        for (QProcess* list : {&m_encoders, &m_filters})
            list->kill();
        emit finished({QStringLiteral("ffmpeg")});
    });
    for (QProcess* list : {&m_encoders, &m_filters}) {
        list->setStandardInputFile(QProcess::nullDevice());
        list->setStandardErrorFile(QProcess::nullDevice());
        // Ends with the program, however the program ends.
        list->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        connect(list, &QProcess::finished, this, &EngineCheck::oneEnded);
        connect(list, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A program that never started sends no end of its own.
            if (error == QProcess::FailedToStart)
                oneEnded();
        });
    }
}

void EngineCheck::start() {
    // Set before either start, since a failure to start may be reported at once and is counted
    // down too.
    m_running = 2;
    m_limit.start();
    m_encoders.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    m_filters.start(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-hide_banner"), QStringLiteral("-filters")});
}

void EngineCheck::oneEnded() {
    // After the time limit, the ends of the killed programs say nothing more.
    if (m_running <= 0 || --m_running > 0)
        return;
    m_limit.stop();
    emit finished(missingEngineParts(QString::fromUtf8(m_encoders.readAllStandardOutput()),
                                     QString::fromUtf8(m_filters.readAllStandardOutput())));
}

} // namespace vireo
