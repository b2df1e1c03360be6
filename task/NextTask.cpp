/*
 * Holds the choices for the next task and turns them, with the current settings, into the request
 * that appends records to the task list. Sizes, sliders and switches are read from the shared
 * SettingsModel whenever they are needed, so nothing here mirrors them; the stored estimate is the
 * one derived number. resetForSource puts the per-source state back before a source is analysed,
 * addRequest gathers everything without changing it, and addTo passes that on and empties the
 * choice once the task is in.
 */
#include "task/NextTask.h"

#include "settings/DeviceCatalogue.h"
#include "settings/DeviceChoice.h"
#include "settings/OutputGeometry.h"
#include "settings/Quality.h"
#include "settings/SettingsModel.h"

#include <algorithm>

namespace vireo {

NextTask::NextTask(SettingsModel& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    // The sliders move the estimate as much as the source does.
    connect(&m_settings, &SettingsModel::changed, this, &NextTask::refreshEstimate);
}

QString NextTask::sourcesText() const {
    return sources.join(QStringLiteral(" ; "));
}

void NextTask::setOutputField(const QString& text) {
    outputField = text;
    if (text.size() < 2)
        outputsText.clear();
}

void NextTask::resetForSource(const QString& source) {
    // Still set on return: the caller has to drop it once its work is over, as clearChoice does.
    Lockage = true;
    // A source that is not empty keeps the chosen list, while the facts about the other sources
    // are dropped in both cases.
    if (source.isEmpty())
        sources.clear();
    audioChoices.clear();
    subtitleChoices.clear();
    fileInfoEnabled = false;
    cutEnabled = false;
    subtitleHint.clear();
    nb_audio = 0;
    Vidsize = 0;
    heightSetByHand = false;
    // With this off cropsOutput answers false, so crop numbers left from an earlier source no
    // longer change the output size.
    heightFollowsCrop = false;
    qualityCapped.reset();
    otherSources.clear();
    m_settings.setHauteur(QStringLiteral("0"));
}

std::optional<double> NextTask::currentEstimate() const {
    SizeEstimateInput input;
    input.vidsizeMs = Vidsize;
    input.cutLength = Coup2;
    input.outputWidth = m_settings.vidL().toInt();
    input.videoPosition = m_settings.value(Slider::VideoQuality);
    input.audioBitrateKbps = m_settings.audioBitrateText().toInt();
    return MAJTaille(input);
}

void NextTask::refreshEstimate() {
    if (const std::optional<double> estimate = currentEstimate())
        m_estimateMb = *estimate;
}

double NextTask::Taille_estimee() const {
    // Computed afresh, so a field changed since the last refresh counts; the stored value only
    // steps in when no estimate can be made.
    return currentEstimate().value_or(m_estimateMb);
}

bool NextTask::cropsOutput() const {
    return m_settings.isEnabled(Control::CroppingButton) && crop[0] > 0 && crop[1] > 0 &&
           heightFollowsCrop && !heightSetByHand;
}

QList<SourceNumbers> NextTask::otherSourceNumbers() const {
    const SettingsModel& s = m_settings;
    const int position = s.value(Slider::VideoQuality);
    // With a stored pair of 80 and 60, a slider still at 60 gives base 80, and one moved to 70
    // gives 70. A source capped at 65 then gets 65 from the first and also from the second.
    const int base =
        qualityCapped && qualityCapped->second == position ? qualityCapped->first : position;
    QList<SourceNumbers> list;
    for (const OtherSource& other : otherSources) {
        QSize size = other.size;
        // The kept width is scaled by this source's own pixel shape: 600 columns of pixels 1.5
        // wide count as 900.
        if (cropsOutput())
            size = croppedOutputSize(QSizeF(crop[0] * other.pixelWidth, crop[1]), size.width(),
                                     s.hMax(), s.device());
        // Rounded after the crop, so that the size text and the estimate below use the same final
        // width.
        size = roundForDevice(size, s.device());
        // A cap below the slider's minimum is raised to it.
        const int quality =
            std::clamp(other.qualityCap ? std::min(base, *other.qualityCap) : base,
                       s.minimum(Slider::VideoQuality), s.maximum(Slider::VideoQuality));
        SourceNumbers n;
        n.size = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        n.vidsizeMs = other.vidsizeMs;
        n.frameRate = QString(s.isFramerateFieldVisible() ? s.framerate() : other.frameRate)
                          .replace(u',', u'.');
        n.fourCC = other.fourCC;
        n.videoQuality = QString::number(quality);
        SizeEstimateInput input;
        input.vidsizeMs = other.vidsizeMs;
        input.cutLength = Coup2;
        input.outputWidth = size.width();
        input.videoPosition = quality;
        input.audioBitrateKbps = s.audioBitrateText().toInt();
        // A source without an estimate counts as 0; the stored one belongs to the first source.
        n.estimateMb = MAJTaille(input).value_or(0);
        list << n;
    }
    return list;
}

// A crop keeps the output's width; its height follows the kept area.
std::optional<QSize> NextTask::croppedSize() const {
    if (!cropsOutput())
        return std::nullopt;
    return croppedOutputSize(QSizeF(crop[0] * pixelWidthOf(VidInfo), crop[1]),
                             m_settings.vidL().toInt(), m_settings.hMax(), m_settings.device());
}

AddRequest NextTask::addRequest(std::function<qint64(const QString&)> freeSpaceMb) const {
    const SettingsModel& s = m_settings;
    AddRequest r;
    r.sourceField = sourceField;
    r.outputField = outputField;
    r.sources = sources;
    r.outputs = outputs;
    r.dvdMode = modeDVD;
    r.dvd = dvd;
    r.vidsizeMs = Vidsize;
    r.device = s.device();
    r.vidL = s.vidL();
    r.vidH = s.vidH();
    r.hauteur = s.hauteur();
    r.cropAvailable = s.isEnabled(Control::CroppingButton);
    r.crop = crop;
    // The cropped size replaces only the width and Hauteur; vidH stays as the settings have it.
    if (const std::optional<QSize> size = croppedSize()) {
        r.vidL = QString::number(size->width());
        r.hauteur = QString::number(size->height());
    }
    r.estimateMb = Taille_estimee();
    if (!modeDVD)
        r.otherSources = otherSourceNumbers();
    r.freeSpaceMb = std::move(freeSpaceMb);

    TaskValues& v = r.values;
    v.videoQuality = QString::number(s.value(Slider::VideoQuality));
    v.sampleRate = s.sampleRateText();
    v.audioBitrate = s.audioBitrateText();
    v.subtitleOption = sub;
    v.channels = s.channelText();
    // A comma would split the record; a frame-rate text too long for the field keeps one.
    v.frameRate = QString(s.framerate()).replace(u',', u'.');
    v.fourCC = FourCC;
    v.audioStream = QString::number(nb_audio);
    v.volume = QString::number(s.value(Slider::Volume));
    v.colour = QString::number(s.value(Slider::Colours));
    v.cutStart = Coup1;
    v.cutLength = Coup2;
    v.contrast = QString::number(s.value(Slider::Contrast));
    v.brightness = QString::number(s.value(Slider::Brightness));
    return r;
}

AddOutcome NextTask::addTo(TaskList& list, std::function<qint64(const QString&)> freeSpaceMb) {
    const AddOutcome outcome = addToList(list, addRequest(std::move(freeSpaceMb)));
    // Done before clearChoice, which sets Hauteur back to "0": after an added task only the
    // rounded width remains, after any other result both do.
    if (!outcome.vidL.isEmpty() && roundsTo16(m_settings.device())) {
        m_settings.setVidL(outcome.vidL);
        m_settings.setHauteur(outcome.hauteur);
    }
    if (outcome.result == AddOutcome::Result::Added)
        clearChoice();
    notifyChanged();
    return outcome;
}

void NextTask::clearChoice() {
    sources.clear();
    outputs.clear();
    sourceField.clear();
    // Goes through the setter so that the shown outputs text is emptied too.
    setOutputField(QString());
    // Emptying the source field runs the analysis of an empty source.
    resetForSource(QString());
    refreshEstimate();
    Lockage = false;
    notifyChanged();
}

std::optional<QString> NextTask::chooseDevice(ValueStore& store, const QString& device) {
    // The qualifier is needed because the member of the same name hides the free function. The
    // choice is cleared even when an error comes back.
    const std::optional<QString> error = vireo::chooseDevice(m_settings, store, device);
    clearChoice();
    return error;
}

} // namespace vireo
