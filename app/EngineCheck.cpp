#include "app/EngineCheck.h"

#include <QRegularExpression>

namespace vireo {

namespace {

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
    for (QProcess* list : {&m_encoders, &m_filters}) {
        list->setStandardInputFile(QProcess::nullDevice());
        list->setStandardErrorFile(QProcess::nullDevice());
        connect(list, &QProcess::finished, this, &EngineCheck::oneEnded);
        connect(list, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A program that never started sends no end of its own.
            if (error == QProcess::FailedToStart)
                oneEnded();
        });
    }
}

void EngineCheck::start() {
    m_running = 2;
    m_encoders.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    m_filters.start(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-hide_banner"), QStringLiteral("-filters")});
}

void EngineCheck::oneEnded() {
    if (--m_running > 0)
        return;
    emit finished(missingEngineParts(QString::fromUtf8(m_encoders.readAllStandardOutput()),
                                     QString::fromUtf8(m_filters.readAllStandardOutput())));
}

} // namespace vireo
