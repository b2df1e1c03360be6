/*
 * Runs the player on a file without showing or playing it and copies what it prints about the file
 * into the record. identifyProbe() gets the whole output from runPlayer(), splits it into lines
 * and passes them to readIdentifyLines(), which can also be used alone on lines already at hand.
 * There a Reader applies the lines in order, writing straight into the caller's record, until one
 * holds a number it cannot read.
 */
#include "media/IdentifyProbe.h"

#include "media/FourCC.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <climits>
#include <cmath>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace vireo {

namespace {

// Numbers as the player prints them: a full stop and no thousands separators.
QLocale playerNumbers() {
    QLocale numbers = QLocale::c();
    // Without this option "1,000" would be read as 1000; with it the conversion fails.
    numbers.setNumberOptions(QLocale::RejectGroupSeparator);
    return numbers;
}

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // Today's player prints lengths and rates with decimals: their whole part is meant.
    const double number = playerNumbers().toDouble(text, &ok);
    // The limit lies just below 2^63, about 9.22e18: converting a double beyond the range of
    // qint64 is undefined.
    if (!ok || !std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    // Cuts toward zero: "10.04" gives 10 and "-0.5" gives 0.
    return qint64(std::trunc(number));
}

QString integerError(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

struct Reader {
    EnumVid& record;
    IdentifyResult result;

    // False when the value is not a number: reading stops.
    bool readInteger(const QString& value, qint64& into) {
        const auto number = wholeNumber(value);
        // Held to the range of int, so that callers can narrow the result to qint32 without loss;
        // "3000000000" is refused although it fits qint64.
        if (!number || *number < INT_MIN || *number > INT_MAX) {
            result.conversionError = integerError(value);
            return false;
        }
        into = *number;
        return true;
    }

    // A key counts wherever it stands in the line, and the first branch that matches wins. Lines
    // without a known key change nothing and return true; false stops the reading.
    bool apply(const QString& line) {
        const QString value = ExtraitMot(line, 2, u'=');
        const auto has = [&](const char* key) { return line.contains(QLatin1String(key)); };
        qint64 number = 0;
        if (has("ID_VIDEO_FORMAT")) {
            record.dsMediaVideoFourCC = value;
            record.dsMediaVideoComp = EvalFourCC(value);
        } else if (has("ID_VIDEO_BITRATE")) {
            if (!readInteger(value, number))
                return false;
            // The division drops the remainder: 1500400 is stored as 1500.
            record.dsMediaBitrate = number / 1000;
        } else if (has("ID_VIDEO_WIDTH")) {
            // The width line also sets three audio fields, which no ID_AUDIO_ line changes
            // afterwards.
            record.dsMediaVideoWidth = value;
            record.dsMediaAudioMajorType = QStringLiteral("Audio");
            record.dsMediaAudioVBR = true;
            record.dsMediaAudioStreams = QStringLiteral("1");
            result.widthFound = true;
        } else if (has("ID_VIDEO_HEIGHT")) {
            record.dsMediaVideoHeight = value;
        } else if (has("ID_VIDEO_FPS")) {
            bool ok = false;
            const double fps = playerNumbers().toDouble(value, &ok);
            if (!ok || !std::isfinite(fps)) {
                result.conversionError =
                    QStringLiteral("'%1' is not a valid floating point value").arg(value);
                return false;
            }
            record.FPS = fps;
        } else if (has("ID_AUDIO_CODEC")) {
            record.dsMediaAudioFormatTag = value.toUpper();
        } else if (has("ID_AUDIO_FORMAT")) {
            record.dsMediaAudioFormat = value;
        } else if (has("ID_AUDIO_BITRATE")) {
            if (!readInteger(value, number))
                return false;
            record.dsMediaAudioBitrate = qint32(number / 1000);
        } else if (has("ID_AUDIO_RATE")) {
            record.dsMediaAudioHertz = value;
        } else if (has("ID_AUDIO_NCH")) {
            record.dsMediaAudioChannels = value;
        } else if (has("ID_LENGTH")) {
            if (!readInteger(value, number))
                return false;
            record.dsMediaDuration = qint32(number);
        }
        return true;
    }
};

QString playerProgram(const QString& workDir) {
    const QFileInfo local(QDir(workDir).absoluteFilePath(QLatin1String(tools::kPlayer)));
    // An empty workDir would make the path resolve against the current directory, so it is refused
    // even if a player lies there.
    if (!workDir.isEmpty() && local.isFile() && local.isExecutable())
        return local.absoluteFilePath();
    return {}; // the player is ours: nothing else would print the same lines
}

// The player's output, or nothing when it could not start. The player runs in a process group
// of its own, so a hung one is killed with whatever it started.
std::optional<QByteArray> runPlayer(const QString& path, const QString& workDir, int timeLimitMs) {
    const QString program = playerProgram(workDir);
    if (program.isEmpty())
        return std::nullopt;
    QProcess player;
    player.setProgram(program);
    // An absolute path never reads as an option or a stream address ("-x.avi", "dvd://").
    player.setArguments({QStringLiteral("-frames"), QStringLiteral("0"), QStringLiteral("-vo"),
                         QStringLiteral("null"), QStringLiteral("-ao"), QStringLiteral("null"),
                         QStringLiteral("-identify"), QFileInfo(path).absoluteFilePath()});
    if (!workDir.isEmpty())
        player.setWorkingDirectory(workDir);
    player.setStandardInputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the player starts and makes it the leader of a new group whose
    // number is its own pid. The kill(-pid) below relies on that.
    player.setChildProcessModifier([] { ::setpgid(0, 0); });
    player.start();
    if (!player.waitForStarted())
        return std::nullopt;
    if (!player.waitForFinished(timeLimitMs)) {
        // Never 0 here: kill(0) would strike Vireo's own process group.
        if (const auto pid = pid_t(player.processId()); pid > 0)
            ::kill(-pid, SIGKILL);
        // Collects the killed process and the output still in the pipe before it is read.
        player.waitForFinished();
    }
    // The exit code is not looked at: a player that fails after starting still has its output
    // read, even if that is empty.
    return player.readAllStandardOutput();
}

} // namespace

IdentifyResult readIdentifyLines(const QStringList& lines, EnumVid& record) {
    Reader reader{record, {}};
    for (const QString& line : lines)
        if (!reader.apply(line))
            break;
    return reader.result;
}

IdentifyResult identifyProbe(const QString& path, EnumVid& record, const QString& workDir,
                             int timeLimitMs) {
    const auto output = runPlayer(path, workDir, timeLimitMs);
    // The same result as for a player that printed nothing useful: no width and no error text.
    if (!output)
        return {};
    QStringList lines;
    for (const QByteArray& line : output->split('\n'))
        lines << QString::fromLocal8Bit(line).remove(u'\r');
    return readIdentifyLines(lines, record);
}

} // namespace vireo
