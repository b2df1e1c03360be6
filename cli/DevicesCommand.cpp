/*
 * Prints the device catalogue, either as bare names or as an aligned table followed by an
 * explanation. Arguments are checked before anything is printed. For the table, each device's name
 * and width select a preset, and the helpers turn its slider positions into readable text; the row
 * lambda lays out the heading and the devices alike, so the columns line up.
 */
#include "cli/DevicesCommand.h"

#include "cli/CommandLine.h"
#include "settings/DeviceCatalogue.h"
#include "settings/Quality.h"

namespace vireo::cli {

namespace {

QString videoDefault(const WidthPreset& preset) {
    return QStringLiteral("%1 of %2, %3 kbps")
        .arg(preset.videoPosition)
        .arg(preset.videoMax)
        .arg(videoBitrateKbps(preset.videoPosition));
}

QString audioDefault(const WidthPreset& preset) {
    return QStringLiteral("%1 of %2, %3")
        .arg(preset.audioPosition)
        .arg(preset.audioMax)
        .arg(QLatin1String(audioQualityRow(preset.audioPosition).hint));
}

} // namespace

int runDevicesCommand(QStringList args) {
    CommandLine cl(std::move(args));
    const bool namesOnly = cl.takeFlag(QStringLiteral("--names"));
    // Asked after the flag is taken, or --names itself would be reported as unknown. fail keeps
    // the first message, so "devices --foo" reports the unknown option and not this one.
    if (!cl.positional().isEmpty())
        cl.fail(QStringLiteral("devices takes no argument"));
    if (!cl.error().isEmpty())
        return printError(cl.error());
    // One name a line, for the shell's completion and for scripts.
    if (namesOnly) {
        // No heading or closing note here, so each line of output is a name.
        for (const DeviceInfo& device : deviceCatalogue())
            say(QLatin1String(device.name));
        return 0;
    }

    const auto row = [](const QString& name, const QString& size, const QString& video,
                        const QString& audio, const QString& fps, const QString& turns,
                        const QString& remux) {
        // A negative width pads on the right: a 4-letter name gets 22 blanks to fill 26. Longer
        // text is not cut and pushes its row out of line. Each arg call fills the lowest marker
        // left, so the calls must follow the column order.
        say(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                .arg(name, -26)
                .arg(size, -8)
                .arg(video, -20)
                .arg(audio, -44)
                .arg(fps, -10)
                .arg(turns, -5)
                .arg(remux)
                .trimmed());
    };
    row(QStringLiteral("Device"), QStringLiteral("Max size"), QStringLiteral("Video quality"),
        QStringLiteral("Audio quality"), QStringLiteral("Frame rate"), QStringLiteral("Turns"),
        QStringLiteral("Re-mux"));
    for (const DeviceInfo& device : deviceCatalogue()) {
        const QString name = QLatin1String(device.name);
        const WidthPreset& preset = widthPreset(device.maxWidth, name);
        row(name, getResolution(name), videoDefault(preset), audioDefault(preset),
            preset.framerateOn ? QLatin1String(preset.fps) : QStringLiteral("source"),
            device.rotating ? QStringLiteral("yes") : QStringLiteral("no"),
            isRemuxDevice(name) ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    say(QString());
    say(QStringLiteral(
        "Names match without regard to case; quote those with blanks: --device \"VGA (e800)\".\n"
        "Video and audio quality: the positions each device starts from, of its slider's maximum.\n"
        "Turns: --orientation upright, right or left applies. Re-mux: the encoded file is copied\n"
        "into a new AVI container named NAME_.avi, which is the output kept."));
    return 0;
}

} // namespace vireo::cli
