/*
 * Probes one file and prints the fields found, either as NAME=VALUE lines or as one JSON object.
 * The fields are printed even when the file is unreadable; the reason then follows on standard
 * error and the status is 1.
 */
#include "cli/ProbeCommand.h"

#include "cli/CommandLine.h"
#include "task/SourceProbe.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace vireo::cli {

namespace {

// Lets Qt do the escaping: the text is written as an array of one string, since a document holds
// an array or an object, and the brackets are cut off. [“a”] in compact form loses its first and
// last byte, leaving the quoted string.
QString jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One object on one line, its fields in the record's order, every value the record's text.
QString probeJson(const SourceProbe& probe) {
    // Joined by hand because QJsonObject sorts its keys and would lose the order of the fields.
    QStringList members;
    for (const auto& [name, value] : probe.fields)
        members << jsonString(name) + u':' + jsonString(value);
    return u'{' + members.join(u',') + u'}';
}

} // namespace

int runProbeCommand(QStringList args) {
    CommandLine cl(std::move(args));
    // Taken first, so that --json may stand before or after the file and is not counted as one.
    const bool json = cl.takeFlag(QStringLiteral("--json"));
    const QStringList files = cl.positional();
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (files.size() != 1)
        return printError(QStringLiteral("usage: vireo-cli probe FILE [--json]"));

    const SourceProbe probe = probeSource(files.first());
    if (json)
        say(probeJson(probe));
    else
        for (const auto& [name, value] : probe.fields)
            std::printf("%s=%s\n", name.toUtf8().constData(), value.toUtf8().constData());
    if (probe.unreadable) {
        // The record's marker stays as the probe writes it; the sentence says what happened.
        const bool misnamed = *probe.unreadable == QLatin1String("FILE NOT FOUND") &&
                              QFileInfo(files.first()).isFile();
        // A file that does exist but carries the not-found marker gets a sentence of its own;
        // other reasons are printed as the probe gave them.
        const QString why = misnamed
                                ? QStringLiteral("not a video file (no known format could read it)")
                                : *probe.unreadable;
        // The path is written in the local encoding, the reason in UTF-8.
        std::fprintf(stderr, "vireo-cli: %s: %s\n", files.first().toLocal8Bit().constData(),
                     why.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace vireo::cli
