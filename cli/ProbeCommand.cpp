#include "cli/ProbeCommand.h"

#include "cli/CommandLine.h"
#include "media/EnumVidFields.h"
#include "media/MediaDetails.h"

#include <cstdint> // before the FFmpeg headers, which need its constant macros in C++
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace vireo::cli {

int runProbeCommand(QStringList args) {
    CommandLine cl(std::move(args));
    const QStringList files = cl.positional();
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (files.size() != 1)
        return printError(QStringLiteral("usage: vireo-cli probe FILE"));

    // The libraries' own notes on odd files would bury the record; their errors still show.
    av_log_set_level(AV_LOG_ERROR);
    const EnumVid record = GetMediaDetails(files.first());
    for (const auto& [name, value] : enumVidFields(record))
        std::printf("%s=%s\n", name.toUtf8().constData(), value.toUtf8().constData());

    const QString& marker = record.dsMediaVideoMajorType;
    if (marker == QLatin1String(kFileNotFound) || marker == QLatin1String(kProbeError)) {
        std::fprintf(stderr, "vireo-cli: %s: %s\n", files.first().toLocal8Bit().constData(),
                     marker.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace vireo::cli
