/*
 * Fills a task and its settings from one chosen source, and works out the numbers of a further
 * source without touching the settings. analyseSource uses an Analysis once: its run resets the
 * values, then sends an ordinary file through probe and fitOutputSize, and a .vob title through
 * analyseDvdTitleSource. Both ways lead to the subtitle and audio questions, which need modeDVD
 * and the stream details set before them. The steps share t.VidInfo and t.Vidsize, and a non-empty
 * string from one of them ends the run early. The choice functions at the end write the same task
 * fields for answers that come later.
 */
#include "task/SourceAnalysis.h"

#include "media/DvdTitleFiles.h"
#include "media/FrameRate.h"
#include "media/IdentifyProbe.h"
#include "media/MediaDetails.h"
#include "settings/DeviceCatalogue.h"
#include "settings/OutputGeometry.h"
#include "settings/Quality.h"
#include "settings/SettingsModel.h"
#include "task/DvdTitleAnalysis.h"
#include "task/DvdTitleRecord.h"
#include "task/GetMin.h"
#include "task/NextTask.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <climits>

namespace vireo {

namespace {

// Subtitle files tested beside a source, in this order: every source extension with ".sub",
// then with ".srt", then with ".mds".
constexpr std::array kSubtitleExtensions{".sub", ".srt", ".mds"};
// Beside the containers of the AVI years, the ones phones, cameras and downloads bring today: a
// subtitle file next to a ".mp4" is no less meant for it.
constexpr std::array kSubtitledExtensions{".avi", ".ogm", ".mpg",  ".mpeg", ".divx", ".mp4",
                                          ".m4v", ".mkv", ".webm", ".mov",  ".ts",   ".wmv"};

// A title part, not a source inside a folder named like "rips.vob".
bool isDvdTitle(const QString& source) {
    return hasExtension(source, QLatin1String(".vob"));
}

// The video quality a source's bit rate reaches, once the bit rate is known (worked out from the
// file's size and duration when the probe gave none).
std::optional<int> qualityCapOf(EnumVid& info) {
    // The result is the video's share: 90000 KB over 600 s is 1200 kbps, and less 128 for the
    // sound leaves 1072. It is written into info, and the file size must be filled in before this
    // call.
    if (info.dsMediaBitrate == 0) {
        // Without a duration the bit rate is unknown and the quality stays.
        if (info.dsMediaDuration == 0)
            return std::nullopt;
        info.dsMediaBitrate =
            info.dsMediaFileSize * 8 / info.dsMediaDuration - info.dsMediaAudioBitrate;
    }
    return qint32(std::clamp<qint64>(videoPositionForKbps(info.dsMediaBitrate), INT_MIN, INT_MAX));
}

// The output size of an ordinary source: its picture, as it is shown, fitted into the device's
// largest size, never enlarged except on the devices that may show more than the source has.
// A dimension of fewer than two digits is unknown and stands for the device's largest.
std::optional<QSize> outputSizeOf(const EnumVid& info, const SettingsModel& s, QString& error) {
    int dimensions[2] = {0, 0};
    // An MPEG-1 or MPEG-2 picture has its size in the MPEG fields only; without it every such
    // source would take the device's whole screen, whatever its shape.
    const auto pick = [](const QString& video, const QString& mpeg2, const QString& mpeg1) {
        // The pointers lead to members of info, which outlive the lambda. The MPEG-1 text comes
        // back even when it is too short, so the loop tests the length again.
        return &(video.size() >= 2 ? video : mpeg2.size() >= 2 ? mpeg2 : mpeg1);
    };
    const QString* texts[2] = {
        pick(info.dsMediaVideoWidth, info.dsMediaMpeg2Width, info.dsMediaMpeg1Width),
        pick(info.dsMediaVideoHeight, info.dsMediaMpeg2Height, info.dsMediaMpeg1Height)};
    for (int i = 0; i < 2; ++i) {
        if (texts[i]->size() < 2)
            continue;
        bool ok = false;
        dimensions[i] = texts[i]->toInt(&ok);
        if (!ok) {
            error = QStringLiteral("'%1' is not a valid integer value").arg(*texts[i]);
            return std::nullopt;
        }
    }
    // Only the width is stretched to square pixels: 720x576 with a pixel width of 16/15 is shown
    // as 768x576.
    const QSizeF shown(dimensions[0] * pixelWidthOf(info), dimensions[1]);
    return sourceOutputSize(shown, QSize(s.lMax(), s.hMax()), s.device());
}

QString probedFourCC(const QString& source, const EnumVid& info) {
    // The rule readProbedFile and fitOutputSize apply together to the first source: the probe's
    // code for .avi, MOVI for other files, and none when fewer than two characters are left.
    const QString fourCC =
        extensionOf(source) == u".avi" ? info.dsMediaVideoFourCC : QStringLiteral("MOVI");
    return fourCC.size() < 2 ? QStringLiteral("none") : fourCC;
}

class Analysis {
  public:
    Analysis(NextTask& task, const QString& source, const QString& workDir, SourceQuestions& q)
        : t(task), s(task.settings()), X(source), workDir(workDir), q(q) {}

    AnalysisOutcome run();

  private:
    // While the field is shown, the analysis writes neither the rate nor the field's text; each
    // write of them below tests this first.
    bool fieldShown() const { return s.isFramerateFieldVisible(); }
    void log(const QString& text) { q.debugLine(QStringLiteral("Source analysis : ") + text); }
    AnalysisOutcome stop(const QString& error) {
        log(QStringLiteral("stopped: ") + error);
        t.notifyChanged();
        return {false, error};
    }

    void resetValues();
    QString probe();
    QString readProbedFile();
    void capVideoQuality();
    void lowerAudioForPoorSource();
    QString fitOutputSize();
    QString analyseDvdTitleSource();
    void offerSubtitleFiles();
    void offerAudioStreams();
    void showFramerate();

    NextTask& t;
    SettingsModel& s;
    const QString X;
    const QString workDir;
    SourceQuestions& q;
};

AnalysisOutcome Analysis::run() {
    t.sourceField = X;
    t.resetForSource(X);
    // A source of two characters or fewer counts as none: the source frame rate is cleared, and
    // the probing and the questions are skipped.
    s.setSourceFrameRate(X.size() > 2 ? std::optional(getFrameRate(X)) : std::nullopt);
    log(QStringLiteral("source \"%1\"").arg(X));
    if (X.size() > 2) {
        resetValues();
        if (!isDvdTitle(X)) {
            if (const QString error = probe(); !error.isEmpty())
                return stop(error);
            if (const QString error = fitOutputSize(); !error.isEmpty())
                return stop(error);
        }
        // For a DVD title this still rounds the device's largest size from resetValues;
        // analyseDvdTitleSource sets another size only when the pixel shape is known.
        const QSize size = roundForDevice(QSize(s.vidL().toInt(), s.vidH().toInt()), s.device());
        s.setVidL(QString::number(size.width()));
        s.setVidH(QString::number(size.height()));
        log(QStringLiteral("video size %1x%2").arg(s.vidL(), s.vidH()));

        // Back to false first, so that a DVD analysis that stops before it sets the mode does not
        // leave it on from an earlier source.
        t.modeDVD = false;
        if (isDvdTitle(X))
            if (const QString error = analyseDvdTitleSource(); !error.isEmpty())
                return stop(error);

        showFramerate();
        s.setHauteur(s.vidH());
        offerSubtitleFiles();
        offerAudioStreams();
        showFramerate();
    }
    t.refreshEstimate();
    t.Lockage = false;
    log(QStringLiteral("done"));
    t.notifyChanged();
    return {};
}

// Sets the values that stand when a probe finds nothing: the device's largest size, and a duration
// of 1 ms rather than 0, which fitOutputSize also keeps from falling to 0.
void Analysis::resetValues() {
    t.crop = {};
    t.Coup1 = QStringLiteral(" ");
    t.Coup2 = QStringLiteral(" ");
    t.FourCC.clear();
    if (!fieldShown())
        s.setFramerate(QStringLiteral("25.000"));
    s.setValue(Slider::Volume, 0);
    t.MP3 = false;
    s.setVidH(QString::number(s.hMax()));
    s.setVidL(QString::number(s.lMax()));
    t.Vidsize = 1;
}

// Fills VidInfo from the media probe and, on a probe error, from the identify probe. An empty
// result means go on, even when neither could read the file: the analysis then continues with the
// values of resetValues and whatever fitOutputSize can fill in.
QString Analysis::probe() {
    t.VidInfo = GetMediaDetails(X);
    EnumVid& info = t.VidInfo;
    log(QStringLiteral("media probe: %1").arg(info.dsMediaVideoMajorType));
    if (info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError))) {
        const IdentifyResult identified = identifyProbe(X, info, workDir);
        if (identified.widthFound)
            t.fileInfoEnabled = true;
        if (!identified.conversionError.isEmpty())
            return identified.conversionError;
    }
    // Tested anew, because the identify probe was handed info and may have replaced the error.
    if (!info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError)) &&
        info.dsMediaVideoMajorType != QLatin1String(kFileNotFound))
        return readProbedFile();
    return {};
}

QString Analysis::readProbedFile() {
    EnumVid& info = t.VidInfo;
    // Opened to learn whether the file can be read, and its size. The size is kept in whole KB and
    // must be there before capVideoQuality, which may work out the bit rate from it.
    QFile file(X);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(X, file.errorString());
    info.dsMediaFileSize = file.size() / 1024;
    file.close();

    // The pair holds the slider before and after the cap; the two are equal when the bit rate
    // stayed unknown.
    const int before = s.value(Slider::VideoQuality);
    capVideoQuality();
    t.qualityCapped = std::pair(before, s.value(Slider::VideoQuality));
    if (s.device() != u"iRiver H340")
        lowerAudioForPoorSource();

    t.fileInfoEnabled = true;
    s.setEnabled(Control::CroppingButton, true);
    s.setEnabled(Control::ResizeButton, true);
    t.cutEnabled = true;

    t.Vidsize = qint64(info.dsMediaDuration) * 1000;
    t.FourCC = QStringLiteral("MOVI");
    if (extensionOf(X) == u".avi")
        t.FourCC = info.dsMediaVideoFourCC;
    if (!fieldShown()) {
        // Three decimals with a comma, so 23.976 becomes "23,976"; analyseOtherSource keeps the
        // point.
        const QString rate = QString::number(info.FPS, 'f', 3).replace(u'.', u',');
        s.setFramerate(rate);
        s.setFramerateFieldText(rate);
    }
    return {};
}

void Analysis::capVideoQuality() {
    EnumVid& info = t.VidInfo;
    const std::optional<int> cap = qualityCapOf(info);
    if (!cap)
        return;
    s.setValue(Slider::VideoQuality, GetMin(s.value(Slider::VideoQuality), *cap));
    log(QStringLiteral("bit rate %1 kbps, video quality %2")
            .arg(info.dsMediaBitrate)
            .arg(s.value(Slider::VideoQuality)));
}

// Later tests override earlier ones, so the lowest limit that matches decides. A mono source at
// 16000 Hz has its audio quality set to 2, then 1, then 0, and its sample rate to position 6; at
// 24000 Hz the quality ends at 1 and the sample rate is left alone. When the rate is not a number,
// only the mono rule applies.
void Analysis::lowerAudioForPoorSource() {
    const EnumVid& info = t.VidInfo;
    if (info.dsMediaAudioChannels.trimmed().toInt() == 1)
        s.setValue(Slider::AudioQuality, 2);
    bool ok = false;
    const int hertz = info.dsMediaAudioHertz.toInt(&ok);
    if (!ok)
        return;
    if (hertz <= 32100)
        s.setValue(Slider::AudioQuality, 1);
    if (hertz <= 22100)
        s.setValue(Slider::AudioQuality, 0); // the slider stops at 1
    if (hertz <= 18000)
        s.setValue(Slider::SampleRate, 6); // 16000 Hz
    if (hertz <= 12000)
        s.setValue(Slider::SampleRate, 7); // 11025 Hz
}

// Runs after probe even when nothing could be read, and fills the gaps: a duration of 0 becomes 1,
// and a FourCC left empty by resetValues or missing from the file becomes none.
QString Analysis::fitOutputSize() {
    const EnumVid& info = t.VidInfo;
    t.MP3 = info.dsMediaAudioFormatTag == u"MPEGLAYER3" || info.dsMediaAudioFormatTag == u"MP3";
    if (t.Vidsize == 0)
        t.Vidsize = 1;
    if (t.FourCC.size() < 2)
        t.FourCC = QStringLiteral("none");

    QString error;
    const std::optional<QSize> size = outputSizeOf(info, s, error);
    if (!size)
        return error;
    s.setVidL(QString::number(size->width()));
    s.setVidH(QString::number(size->height()));

    // A source coded in fields is combed on a handheld's progressive screen unless
    // deinterlaced; a progressive one (or one that does not say) only loses detail by it.
    if (s.isEnabled(Switch::Deinterlace))
        s.setSwitch(Switch::Deinterlace, isInterlaced(info));
    log(QStringLiteral("field order \"%1\", pixel aspect \"%2\"")
            .arg(info.fieldOrder, info.pixelAspect));
    return {};
}

// Takes the place of probe and fitOutputSize for a title. What was found is stored before
// title.error is returned at the end, so a title read only in part still leaves its values in the
// task.
QString Analysis::analyseDvdTitleSource() {
    EnumVid& info = t.VidInfo;
    info = GetMediaDetails(X);
    if (info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError))) {
        const IdentifyResult identified = identifyProbe(X, info, workDir);
        if (!identified.conversionError.isEmpty())
            return identified.conversionError;
    }
    const bool probed = applyDvdProbeStatus(info);
    if (probed) {
        t.fileInfoEnabled = true;
        s.setEnabled(Control::CroppingButton, true);
        s.setEnabled(Control::ResizeButton, true);
    }
    s.setValue(Slider::Volume, 60);
    t.dvd.audioStream = QStringLiteral("0");
    t.cutEnabled = false;
    t.modeDVD = true;

    const DvdTitleAnalysis title = analyseDvdTitle(X, workDir);
    t.dvd.titleBase = title.title.titleBase;
    t.dvd.vobCount = title.title.vobCount;
    // Without a duration, Vidsize keeps the 1 from resetValues.
    if (title.durationMs)
        t.Vidsize = *title.durationMs;
    applyDvdListing(title, info);
    if (title.listing.hasVideo && !fieldShown())
        s.setFramerate(title.listing.frameRate);
    t.audioChoices = title.listing.audioLines;
    t.subtitleChoices = title.listing.subtitleLines;
    if (!title.output.isEmpty()) {
        t.setOutputField(title.output);
        t.outputsText = title.output;
    }
    // The title keeps the shape it is shown at, 4:3 or 16:9 by its pixel shape, as any other
    // source does: the device's whole screen would squeeze a 16:9 title into 4:3, and stretch
    // a 4:3 one on a wide screen.
    if (probed && !info.pixelAspect.isEmpty()) {
        // A size that cannot be read does not stop the title: the error is dropped and the size
        // set by run stays.
        QString error;
        if (const std::optional<QSize> size = outputSizeOf(info, s, error)) {
            const QSize rounded = roundForDevice(*size, s.device());
            s.setVidL(QString::number(rounded.width()));
            s.setVidH(QString::number(rounded.height()));
        }
    }
    log(QStringLiteral("DVD title %1, %2 part(s), video size %3x%4")
            .arg(t.dvd.titleBase)
            .arg(t.dvd.vobCount)
            .arg(s.vidL(), s.vidH()));
    if (!title.listerNote.isEmpty())
        log(QStringLiteral("no streams listed: ") + title.listerNote);
    return title.error;
}

// At most one entry of the video list matches, so each subtitle extension asks at most one
// question, and the last accepted file wins: a yes to clip.srt replaces a clip.sub taken before
// it. The list has no .vob, so a title gets no question here.
void Analysis::offerSubtitleFiles() {
    t.sub = QStringLiteral(" ");
    if (s.orientation() == u"Normal") {
        for (const char* subtitle : kSubtitleExtensions) {
            for (const char* video : kSubtitledExtensions) {
                // The extension of the file name as written; folders are not looked at.
                if (extensionOf(X) != QLatin1String(video))
                    continue;
                const QString candidate = withExtension(X, QLatin1String(subtitle));
                if (QFile::exists(candidate) && isStorableInRecord(candidate) &&
                    q.useSubtitleFile(candidate))
                    t.sub = QStringLiteral(" -sub \"") + candidate + QStringLiteral("\" ");
            }
        }
    }
    if (t.sub.size() > 3)
        t.subtitleHint = QString(t.sub).remove(QStringLiteral(" -sub"), Qt::CaseInsensitive);
}

// A title falls back to substream 0 when no choice is made. For a file, nb_audio 0 stands for no
// choice, and chosen streams count from 1.
void Analysis::offerAudioStreams() {
    if (t.modeDVD) {
        if (const auto choice = askDvdAudioStream(t.audioChoices, q)) {
            t.dvd.audioStream = choice->substream;
            applyDvdAudioChoice(*choice, t.VidInfo);
        } else {
            t.dvd.audioStream = QStringLiteral("0");
        }
        return;
    }
    bool ok = false;
    const int streams = t.VidInfo.dsMediaAudioStreams.toInt(&ok);
    if (!ok || streams <= 1) {
        t.nb_audio = 0;
        return;
    }
    // The probe's lines name each stream's language, codec and channels.
    const QStringList& lines = t.VidInfo.audioStreamLines;
    // The probe's lines are used only when there is one for each stream: with 3 streams and 2
    // lines the choices read Stream 1 to Stream 3, as the lines could not be matched to streams.
    for (int n = 1; n <= streams; ++n)
        t.audioChoices << (lines.size() == streams ? lines[n - 1]
                                                   : QStringLiteral("Stream %1").arg(n));
    if (const std::optional<int> line = q.chooseAudioStream(t.audioChoices))
        applyAudioStreamChoice(t, *line);
}

void Analysis::showFramerate() {
    if (!fieldShown())
        s.setFramerateFieldText(s.framerate());
}

} // namespace

AnalysisOutcome analyseSource(NextTask& task, const QString& source, const QString& workDir,
                              SourceQuestions& questions) {
    return Analysis(task, source, workDir, questions).run();
}

// Takes much the same steps as for the first source but puts the results in other, whose defaults
// stay for what the probe could not tell. Nothing is asked, and a conversion error of the identify
// probe does not stop it.
OtherSource analyseOtherSource(const QString& source, const SettingsModel& settings,
                               const QString& workDir) {
    OtherSource other;
    EnumVid info = GetMediaDetails(source);
    if (info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError)))
        identifyProbe(source, info, workDir);
    const bool probed = !info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError)) &&
                        info.dsMediaVideoMajorType != QLatin1String(kFileNotFound);
    if (probed) {
        info.dsMediaFileSize = QFileInfo(source).size() / 1024;
        other.qualityCap = qualityCapOf(info);
        other.fourCC = probedFourCC(source, info);
        if (info.dsMediaDuration > 0)
            other.vidsizeMs = qint64(info.dsMediaDuration) * 1000;
        other.frameRate = QString::number(info.FPS, 'f', 3);
    }
    QString error;
    other.size = roundForDevice(
        outputSizeOf(info, settings, error).value_or(QSize(settings.lMax(), settings.hMax())),
        settings.device());
    other.pixelWidth = pixelWidthOf(info);
    return other;
}

bool applyAudioStreamChoice(NextTask& task, int line) {
    if (line < 0 || line >= task.audioChoices.size())
        return false;
    if (task.modeDVD) {
        const DvdAudioChoice choice = dvdAudioChoice(task.audioChoices, line);
        task.dvd.audioStream = choice.substream;
        applyDvdAudioChoice(choice, task.VidInfo);
    } else {
        task.nb_audio = line + 1;
    }
    task.notifyChanged();
    return true;
}

bool applyDvdSubtitleChoice(NextTask& task, int line) {
    if (!task.modeDVD) {
        task.sub.clear();
        task.notifyChanged();
        return true;
    }
    if (line < 0 || line >= task.subtitleChoices.size())
        return false;
    const QString ifo = titleIfoPath(task.sourceField);
    // The title's files keep the case they were copied with.
    const QString onDisk = existingFileIgnoringCase(ifo);
    task.sub = QStringLiteral(" -ifo \"") + (onDisk.isEmpty() ? ifo : onDisk) +
               QStringLiteral("\" -sid ") + QString::number(line);
    task.notifyChanged();
    return true;
}

bool chooseSubtitleFile(NextTask& task, const QString& path) {
    if (!isStorableInRecord(path))
        return false;
    task.sub = QStringLiteral(" -sub \"") + path + QStringLiteral("\" ");
    task.subtitleHint = path;
    task.notifyChanged();
    return true;
}

} // namespace vireo
