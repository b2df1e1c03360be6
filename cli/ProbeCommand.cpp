#include "cli/ProbeCommand.h"

#include "cli/CommandLine.h"
#include "media/EnumVidFields.h"
#include "media/MediaDetails.h"

#include <cstdio>

namespace vireo::cli {

int runProbeCommand(QStringList args) {
    CommandLine cl(std::move(args));
    const QStringList files = cl.positional();
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (files.size() != 1)
        return printError(QStringLiteral("usage: vireo-cli probe FILE"));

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
