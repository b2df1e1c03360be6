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
constexpr std::array kSubtitledExtensions{".avi", ".ogm", ".mpg", ".mpeg", ".divx"};

// A title part, not a source inside a folder named like "rips.vob".
bool isDvdTitle(const QString& source) {
    return hasExtension(source, QLatin1String(".vob"));
}

class Analysis {
  public:
    Analysis(NextTask& task, const QString& source, const QString& workDir, SourceQuestions& q)
        : t(task), s(task.settings()), X(source), workDir(workDir), q(q) {}

    AnalysisOutcome run();

  private:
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
        const QSize size = roundForDevice(QSize(s.vidL().toInt(), s.vidH().toInt()), s.device());
        s.setVidL(QString::number(size.width()));
        s.setVidH(QString::number(size.height()));
        log(QStringLiteral("video size %1x%2").arg(s.vidL(), s.vidH()));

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
    if (!info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError)) &&
        info.dsMediaVideoMajorType != QLatin1String(kFileNotFound))
        return readProbedFile();
    return {};
}

QString Analysis::readProbedFile() {
    EnumVid& info = t.VidInfo;
    QFile file(X);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(X, file.errorString());
    info.dsMediaFileSize = file.size() / 1024;
    file.close();

    capVideoQuality();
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
        const QString rate = QString::number(info.FPS, 'f', 3).replace(u'.', u',');
        s.setFramerate(rate);
        s.setFramerateFieldText(rate);
    }
    return {};
}

void Analysis::capVideoQuality() {
    EnumVid& info = t.VidInfo;
    if (info.dsMediaBitrate == 0) {
        // Without a duration the bit rate is unknown and the quality stays.
        if (info.dsMediaDuration == 0)
            return;
        info.dsMediaBitrate =
            info.dsMediaFileSize * 8 / info.dsMediaDuration - info.dsMediaAudioBitrate;
    }
    const qint64 position = videoPositionForKbps(info.dsMediaBitrate);
    s.setValue(Slider::VideoQuality,
               GetMin(s.value(Slider::VideoQuality),
                      qint32(std::clamp<qint64>(position, INT_MIN, INT_MAX))));
    log(QStringLiteral("bit rate %1 kbps, video quality %2")
            .arg(info.dsMediaBitrate)
            .arg(s.value(Slider::VideoQuality)));
}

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

// The output size of an ordinary source: its picture fitted into the device's largest size,
// never enlarged except on the devices that may show more than the source has.
QString Analysis::fitOutputSize() {
    const EnumVid& info = t.VidInfo;
    t.MP3 = info.dsMediaAudioFormatTag == u"MPEGLAYER3" || info.dsMediaAudioFormatTag == u"MP3";
    if (t.Vidsize == 0)
        t.Vidsize = 1;
    if (t.FourCC.size() < 2)
        t.FourCC = QStringLiteral("none");

    // A dimension of fewer than two digits is unknown and stands for the device's largest.
    int dimensions[2] = {0, 0};
    const QString* texts[2] = {&info.dsMediaVideoWidth, &info.dsMediaVideoHeight};
    for (int i = 0; i < 2; ++i) {
        if (texts[i]->size() < 2)
            continue;
        bool ok = false;
        dimensions[i] = texts[i]->toInt(&ok);
        if (!ok)
            return QStringLiteral("'%1' is not a valid integer value").arg(*texts[i]);
    }
    const bool enlarge =
        mayEnlarge(s.device()) || info.dsMediaVideoMajorType == QLatin1String(kFileNotFound);
    const QSize size =
        fitSourceSize(QSize(dimensions[0], dimensions[1]), QSize(s.lMax(), s.hMax()), enlarge);
    s.setVidL(QString::number(size.width()));
    s.setVidH(QString::number(size.height()));
    return {};
}

QString Analysis::analyseDvdTitleSource() {
    EnumVid& info = t.VidInfo;
    info = GetMediaDetails(X);
    if (info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError))) {
        const IdentifyResult identified = identifyProbe(X, info, workDir);
        if (!identified.conversionError.isEmpty())
            return identified.conversionError;
    }
    if (applyDvdProbeStatus(info)) {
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
    log(QStringLiteral("DVD title %1, %2 part(s)").arg(t.dvd.titleBase).arg(t.dvd.vobCount));
    if (!title.listerNote.isEmpty())
        log(QStringLiteral("no streams listed: ") + title.listerNote);
    return title.error;
}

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
    for (int n = 1; n <= streams; ++n)
        t.audioChoices << QStringLiteral("Stream %1").arg(n);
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
    if (!task.modeDVD || line < 0 || line >= task.subtitleChoices.size())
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
