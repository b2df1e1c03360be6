/*
 * Holds the output settings and the rules by which one change sets off others. An operation that
 * signals opens a Batch, and the outermost Batch emits changed() once if anything was marked. User
 * toggles pass through toggleByUser, which adds the follow-up handling; a load stores the switches
 * with setSwitch and calls runReloadHandling when all are in. applyDeviceUpdate overwrites much of
 * this state from the device tables. saveRequested() is emitted at once, outside the batching, so
 * its place among the steps matters.
 */
#include "settings/SettingsModel.h"

#include "settings/DeviceCatalogue.h"
#include "settings/OutputGeometry.h"
#include "settings/Quality.h"

#include <algorithm>
#include <initializer_list>

namespace vireo {

// Collects the changes of one operation, with everything its handling sets off, into a single
// changed() at the end.
class SettingsModel::Batch {
  public:
    // Nested batches only raise the depth, so an operation made of several setters still signals
    // once.
    explicit Batch(SettingsModel& model) : m_model(model) { ++m_model.m_batchDepth; }
    ~Batch() {
        if (--m_model.m_batchDepth == 0 && m_model.m_dirty) {
            // Cleared before the signal, so that a listener which changes the model again starts a
            // batch of its own and gets a second signal.
            m_model.m_dirty = false;
            emit m_model.changed();
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    SettingsModel& m_model;
};

namespace {

constexpr auto kIvtcFrameRate = "23.976";

} // namespace

QString nextOrientation(const QString& orientation) {
    if (orientation == u"Normal")
        return QStringLiteral("Droite");
    if (orientation == u"Droite")
        return QStringLiteral("Gauche");
    if (orientation == u"Gauche")
        return QStringLiteral("Normal");
    // Any other value shows the upright picture, so the click leads on from "Normal".
    return QStringLiteral("Droite");
}

// Each slider is given as minimum, maximum and position. Sample rate 5 and bit rate 58 match row 1
// of the audio quality table, so the three agree from the start. The maximums can move later
// through setMaximum.
SettingsModel::SettingsModel(QObject* parent) : QObject(parent) {
    m_switches.set(Switch::VolNorm, true);
    m_switchEnabled.fill(true);
    m_controlEnabled.fill(true);
    m_sliders[std::size_t(Slider::VideoQuality)] = {0, 20, 12};
    m_sliders[std::size_t(Slider::AudioQuality)] = {1, 6, 1};
    m_sliders[std::size_t(Slider::SampleRate)] = {0, 7, 5};
    m_sliders[std::size_t(Slider::AudioBitrate)] = {0, 60, 58};
    m_sliders[std::size_t(Slider::Channels)] = {0, 10000, 100};
    m_sliders[std::size_t(Slider::Brightness)] = {0, 80, 6};
    m_sliders[std::size_t(Slider::Colours)] = {0, 72, 36};
    m_sliders[std::size_t(Slider::Contrast)] = {0, 60, 0};
    m_sliders[std::size_t(Slider::Volume)] = {0, 360, 0};
}

// Equal text is no change and gives no signal. No Batch is opened here; the callers have one open
// already.
void SettingsModel::assign(QString& field, const QString& value) {
    if (field == value)
        return;
    field = value;
    markChanged();
}

void SettingsModel::setDevice(const QString& device) {
    Batch batch(*this);
    assign(m_device, device);
}

void SettingsModel::setOrientation(const QString& orientation) {
    Batch batch(*this);
    assign(m_orientation, orientation);
}

void SettingsModel::updateOrientation() {
    Batch batch(*this);
    assign(m_device, normaliseDeviceName(m_device));
    // An unknown orientation is reset only on rotating devices; elsewhere it stays stored.
    if (deviceInfo(m_device).rotating && m_orientation != u"Droite" && m_orientation != u"Gauche")
        assign(m_orientation, QStringLiteral("Normal"));
}

// Stores the state alone; locks and dependent switches are left to runToggleHandling.
void SettingsModel::setSwitch(Switch id, bool on) {
    if (m_switches[id] == on)
        return;
    Batch batch(*this);
    m_switches.set(id, on);
    markChanged();
}

void SettingsModel::toggleByUser(Switch id, bool on) {
    Batch batch(*this);
    setSwitch(id, on);
    runToggleHandling(id);
}

void SettingsModel::setEnabled(Switch id, bool enabled) {
    bool& flag = m_switchEnabled[std::size_t(id)];
    if (flag == enabled)
        return;
    Batch batch(*this);
    flag = enabled;
    markChanged();
}

void SettingsModel::setEnabled(Slider id, bool enabled) {
    if (slider(id).enabled == enabled)
        return;
    Batch batch(*this);
    slider(id).enabled = enabled;
    markChanged();
}

void SettingsModel::setEnabled(Control id, bool enabled) {
    bool& flag = m_controlEnabled[std::size_t(id)];
    if (flag == enabled)
        return;
    Batch batch(*this);
    flag = enabled;
    markChanged();
}

// Works from the switch's present state, not from a change, so it can be repeated after a load. It
// calls itself only from IVTC to FramerateOverride, whose case goes no further.
void SettingsModel::runToggleHandling(Switch id) {
    Batch batch(*this);
    const bool on = isOn(id);
    switch (id) {
    // Locks or frees the controls without changing their values, so these are still there when
    // copying is turned off.
    case Switch::VideoCopy:
        for (Slider s :
             {Slider::VideoQuality, Slider::Brightness, Slider::Colours, Slider::Contrast})
            setEnabled(s, !on);
        for (Control c : {Control::ResizeButton, Control::CroppingButton, Control::SubtitlesButton})
            setEnabled(c, !on);
        for (Switch s : {Switch::BFrames, Switch::TwoPass, Switch::Deinterlace, Switch::VHQ,
                         Switch::FramerateOverride, Switch::IVTC, Switch::XviD})
            setEnabled(s, !on);
        emit saveRequested();
        break;
    case Switch::TwoPass:
        // Saved before VHQ follows, so the stored "vhq" is the state from before the toggle.
        emit saveRequested();
        setSwitch(Switch::VHQ, on);
        // VHQ follows in both directions: turning two-pass off also turns VHQ off and frees it.
        setEnabled(Switch::VHQ, !on);
        break;
    case Switch::FramerateOverride:
        if (m_framerateFieldVisible != on) {
            m_framerateFieldVisible = on;
            markChanged();
        }
        if (!on && m_sourceFrameRate)
            setFramerateFieldText(*m_sourceFrameRate);
        break;
    case Switch::AudioCopy:
    case Switch::NoAudio:
        applyAudioLocks();
        emit saveRequested();
        break;
    case Switch::IVTC:
        emit saveRequested();
        // The save request comes before this, so a save made directly on it sees the override as
        // it was before IVTC took over.
        setSwitch(Switch::FramerateOverride, on);
        setEnabled(Switch::FramerateOverride, !on);
        runToggleHandling(Switch::FramerateOverride);
        setEnabled(Control::FramerateField, !on);
        // Set last, so it wins over a source rate that the override's handling may have put back.
        setFramerateFieldText(QLatin1String(kIvtcFrameRate));
        break;
    case Switch::Deinterlace:
    case Switch::VHQ:
    case Switch::XviD:
    case Switch::Live:
    case Switch::VolNorm:
        emit saveRequested();
        break;
    case Switch::BFrames:
    case Switch::Count:
        break;
    }
}

// Derives each lock from both switches, so it makes no difference which of the two is handled
// first. With only AudioCopy on, NoAudio is locked and AudioCopy stays usable; with both on, both
// stay usable.
void SettingsModel::applyAudioLocks() {
    const bool silent = isOn(Switch::AudioCopy) || isOn(Switch::NoAudio);
    setEnabled(Slider::AudioQuality, !silent);
    setEnabled(Slider::Volume, !silent);
    setEnabled(Switch::Live, !silent);
    setEnabled(Switch::VolNorm, !silent);
    setEnabled(Control::AdvancedAudioToggle, !silent);
    // The two exclude each other, but a switch that is on stays usable so that it can be turned
    // off again, also when a reload or a settings file turned both on.
    setEnabled(Switch::AudioCopy, isOn(Switch::AudioCopy) || !isOn(Switch::NoAudio));
    setEnabled(Switch::NoAudio, isOn(Switch::NoAudio) || !isOn(Switch::AudioCopy));
    if (silent)
        emit advancedAudioPanelCloseRequested();
}

void SettingsModel::setValue(Slider id, int value) {
    SliderState& s = slider(id);
    // Out-of-range positions are cut, not refused: 9 on audio quality becomes 6 while the maximum
    // is 6. A position that ends up unchanged runs no handling.
    value = std::clamp(value, s.minimum, s.maximum);
    if (s.value == value)
        return;
    Batch batch(*this);
    s.value = value;
    markChanged();
    runChangeHandling(id);
}

void SettingsModel::setMaximum(Slider id, int maximum) {
    SliderState& s = slider(id);
    maximum = std::max(maximum, s.minimum);
    if (s.maximum == maximum)
        return;
    Batch batch(*this);
    s.maximum = maximum;
    markChanged();
    // The new maximum must be stored before this call, because setValue clamps against it: a
    // position of 18 under a maximum lowered to 15 becomes 15 and runs its handling.
    setValue(id, s.value);
}

void SettingsModel::runChangeHandling(Slider id) {
    Batch batch(*this);
    switch (id) {
    case Slider::AudioQuality: {
        const AudioQualityRow& row = audioQualityRow(value(Slider::AudioQuality));
        setValue(Slider::SampleRate, row.sampleRateIndex);
        setValue(Slider::AudioBitrate, row.bitrateIndex);
        assign(m_channelText, QLatin1String(row.channels));
        break;
    }
    // The position's number is not looked at; each run flips the text, and anything but Stereo
    // becomes Stereo.
    case Slider::Channels:
        assign(m_channelText,
               m_channelText == u"Stereo" ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
        break;
    default:
        // The other sliders only change what is shown, which follows from their positions.
        markChanged();
        break;
    }
}

QString SettingsModel::sampleRateText() const {
    return vireo::sampleRateText(value(Slider::SampleRate));
}

QString SettingsModel::sampleRateUnit() const {
    return vireo::sampleRateUnit(value(Slider::SampleRate));
}

QString SettingsModel::audioBitrateText() const {
    return QString::number(audioBitrateKbps(value(Slider::AudioBitrate)));
}

// The handling runs even for unchanged text, so Framerate is derived afresh, for instance after
// IVTC has changed.
void SettingsModel::setFramerateFieldText(const QString& text) {
    Batch batch(*this);
    assign(m_framerateField, text);
    handleFramerateField();
}

void SettingsModel::handleFramerateField() {
    // Putting Framerate back re-enters the handling with that text; a Framerate that is itself
    // too long stays in the field as it is.
    if (m_framerateField.size() > 8) {
        assign(m_framerateField, m_framerate);
        if (m_framerateField.size() > 8)
            return;
    }
    if (isOn(Switch::IVTC)) {
        assign(m_framerate, QLatin1String(kIvtcFrameRate));
        assign(m_framerateField, QLatin1String(kIvtcFrameRate));
        return;
    }
    // Only Framerate gets the dot: 29,97 stays as typed in the field and is stored as 29.97.
    assign(m_framerate, QString(m_framerateField).replace(u',', u'.'));
}

void SettingsModel::setFramerate(const QString& framerate) {
    Batch batch(*this);
    assign(m_framerate, framerate);
}

// Gives no signal; the rate is used when the override is next handled while off.
void SettingsModel::setSourceFrameRate(std::optional<QString> frameRate) {
    m_sourceFrameRate = std::move(frameRate);
}

void SettingsModel::setVidL(const QString& width) {
    Batch batch(*this);
    assign(m_vidL, width);
}

void SettingsModel::setVidH(const QString& height) {
    Batch batch(*this);
    assign(m_vidH, height);
}

void SettingsModel::setHauteur(const QString& height) {
    Batch batch(*this);
    assign(m_hauteur, height);
}

// Sets state and lock together without toggle handling, so the caller has to bring the frame-rate
// field in line itself.
void SettingsModel::applyForced(Switch id, Forced forced) {
    switch (forced) {
    case Forced::Untouched:
        return;
    case Forced::OffLocked:
        setSwitch(id, false);
        setEnabled(id, false);
        return;
    case Forced::OnLocked:
        setSwitch(id, true);
        setEnabled(id, false);
        return;
    case Forced::OffFree:
        setSwitch(id, false);
        setEnabled(id, true);
        return;
    }
}

void SettingsModel::applyDeviceUpdate() {
    Batch batch(*this);
    assign(m_device, normaliseDeviceName(m_device));

    const DeviceInfo& device = deviceInfo(m_device);
    applyForced(Switch::BFrames, device.bFrames);
    applyForced(Switch::XviD, device.xvid);
    applyForced(Switch::FramerateOverride, device.framerateOverride);
    if (device.framerateOverride == Forced::OnLocked) {
        m_framerateFieldVisible = true;
        setEnabled(Control::FramerateField, false);
        setFramerateFieldText(QLatin1String(device.forcedFps));
    } else if (device.framerateOverride == Forced::OffFree) {
        m_framerateFieldVisible = false;
        setEnabled(Control::FramerateField, true);
        setFramerateFieldText(QString());
    }

    const QSize maximum = parseResolution(getResolution(m_device));
    m_lMax = maximum.width();
    m_hMax = maximum.height();
    const QSize size = deviceUpdateSize(QSize(m_vidL.toInt(), m_vidH.toInt()), maximum);
    assign(m_vidL, QString::number(size.width()));
    assign(m_vidH, QString::number(size.height()));
    assign(m_hauteur, m_vidH);

    // Resets the override whatever was forced above. Its lock stays, and only preset.framerateOn
    // turns it on again.
    setSwitch(Switch::FramerateOverride, false);
    runToggleHandling(Switch::FramerateOverride);

    const WidthPreset& preset = widthPreset(m_lMax, m_device);
    m_coeff = preset.coeff;
    // Maximum before position: with an old maximum of 15, a preset position of 18 would otherwise
    // be cut to 15.
    setMaximum(Slider::VideoQuality, preset.videoMax);
    setValue(Slider::VideoQuality, preset.videoPosition);
    setMaximum(Slider::AudioQuality, preset.audioMax);
    setValue(Slider::AudioQuality, preset.audioPosition);
    if (preset.resetPicture) {
        setValue(Slider::Brightness, 0);
        setValue(Slider::Colours, 36);
    }
    if (preset.lockAudio) {
        setEnabled(Slider::AudioQuality, false);
        setEnabled(Control::AdvancedAudioToggle, false);
    }
    if (preset.framerateOn) {
        setSwitch(Switch::FramerateOverride, true);
        runToggleHandling(Switch::FramerateOverride);
    }
    // An empty text leaves the field alone. The pointer is dereferenced, so it must not be null.
    if (*preset.fps)
        setFramerateFieldText(QLatin1String(preset.fps));
    if (preset.lockAudio) {
        setEnabled(Control::FramerateField, false);
        // Written past the field handling, so the preset's text arrives as it is even with IVTC
        // on.
        assign(m_framerate, QLatin1String(preset.fps));
    }
    // setValue runs no handling when the position already matches, so this brings sample rate and
    // bit rate back to the audio row in that case too.
    if (preset.rerunQualityHandling) {
        runChangeHandling(Slider::VideoQuality);
        runChangeHandling(Slider::AudioQuality);
    }
    // m_lMax, m_hMax and m_coeff are stored directly above, without a mark of their own.
    markChanged();
}

void SettingsModel::setFontFile(const QString& fontFile) {
    Batch batch(*this);
    assign(m_fontFile, fontFile);
}

void SettingsModel::setSubtitleEncoding(const QString& encoding) {
    Batch batch(*this);
    assign(m_subtitleEncoding, encoding);
}

void SettingsModel::setSubSize(const QString& subSize) {
    Batch batch(*this);
    assign(m_subSize, subSize);
}

EncodeContext SettingsModel::toEncodeContext() const {
    EncodeContext context;
    context.device = m_device;
    context.orientation = m_orientation;
    context.switches = m_switches;
    // Framerate is passed, not the field's text, which may hold a comma.
    context.framerate = m_framerate;
    context.fontFile = m_fontFile;
    context.encoding = m_subtitleEncoding;
    context.subSize = m_subSize;
    return context;
}

// Two-pass and IVTC are handled only when on, since handling them while off would turn off a VHQ
// or an override that was loaded as on. The audio cases run either way: they change no switch, and
// they also free what an earlier state had locked.
void SettingsModel::runReloadHandling() {
    if (isOn(Switch::TwoPass))
        runToggleHandling(Switch::TwoPass);
    runToggleHandling(Switch::NoAudio);
    runToggleHandling(Switch::AudioCopy);
    if (isOn(Switch::IVTC))
        runToggleHandling(Switch::IVTC);
}

} // namespace vireo
