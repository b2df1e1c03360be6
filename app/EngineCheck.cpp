#include "app/EngineCheck.h"

#include <QProcess>
#include <QRegularExpression>

namespace vireo {

namespace {

QString ffmpegList(const QString& what) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), what});
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool listed(const QString& list, const char* name) {
    return list.contains(QRegularExpression(QStringLiteral("\\s%1\\s").arg(QLatin1String(name))));
}

} // namespace

QStringList missingEngineParts() {
    const QString encoders = ffmpegList(QStringLiteral("-encoders"));
    if (encoders.isEmpty())
        return {QStringLiteral("ffmpeg")};
    QStringList missing;
    for (const char* encoder : {"mpeg4", "libxvid", "libmp3lame"})
        if (!listed(encoders, encoder))
            missing << QLatin1String(encoder);
    if (!listed(ffmpegList(QStringLiteral("-filters")), "subtitles"))
        missing << QStringLiteral("libass");
    return missing;
}

QString engineMessage(const QStringList& missing) {
    return QStringLiteral("Vireo needs ffmpeg with the mpeg4, libxvid and libmp3lame encoders and "
                          "libass. Missing: ") +
           missing.join(QStringLiteral(", ")) + u'.';
}

} // namespace vireo
