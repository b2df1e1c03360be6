#include "cli/ProbeCommand.h"

#include "cli/CommandLine.h"
#include "task/SourceProbe.h"

#include <cstdio>

namespace vireo::cli {

int runProbeCommand(QStringList args) {
    CommandLine cl(std::move(args));
    const QStringList files = cl.positional();
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (files.size() != 1)
        return printError(QStringLiteral("usage: vireo-cli probe FILE"));

    const SourceProbe probe = probeSource(files.first());
    for (const auto& [name, value] : probe.fields)
        std::printf("%s=%s\n", name.toUtf8().constData(), value.toUtf8().constData());
    if (probe.unreadable) {
        std::fprintf(stderr, "vireo-cli: %s: %s\n", files.first().toLocal8Bit().constData(),
                     probe.unreadable->toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace vireo::cli
