#pragma once
// The output settings of the next task: device, orientation, switches, sliders, frame rate and
// output size, with the change and toggle handling that ties them together. The windows bind to
// it and persistence reads and writes it; it never touches a store itself.

#include "settings/EncodeContext.h"
#include "settings/Switches.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace vireo {

enum class Forced; // settings/DeviceCatalogue.h

// The sliders of the main window and the three spins of the advanced audio panel.
enum class Slider {
    VideoQuality,
    AudioQuality,
    SampleRate,   // index 0 "Original" .. 7 "11025"
    AudioBitrate, // index, 256 - 4 x index kbps
    Channels,     // toggle: every change of position flips the channel text
    Brightness,
    Colours,
    Contrast,
    Volume,
    Count
};
inline constexpr std::size_t kSliderCount = std::size_t(Slider::Count);

// Controls, other than switches and sliders, that the handling locks and frees.
enum class Control {
    ResizeButton,
    CroppingButton,
    SubtitlesButton,
    AdvancedAudioToggle,
    FramerateField,
    Count
};
inline constexpr std::size_t kControlCount = std::size_t(Control::Count);

// The orientation a click on the orientation picture leads to: "Normal" -> "Droite" -> "Gauche".
QString nextOrientation(const QString& orientation);

class SettingsModel : public QObject {
    Q_OBJECT

  public:
    explicit SettingsModel(QObject* parent = nullptr);

    // Device names are kept as given; lookups and the device update normalise them.
    const QString& device() const { return m_device; }
    void setDevice(const QString& device);
    const QString& orientation() const { return m_orientation; }
    void setOrientation(const QString& orientation);
    // What the orientation display does after a reload: normalises the device name, and a
    // rotating device keeps "Droite" or "Gauche" and gets "Normal" for anything else.
    void updateOrientation();

    // Setting a switch from the program does not run its toggle handling; a user's click does.
    const SwitchStates& switches() const { return m_switches; }
    bool isOn(Switch id) const { return m_switches[id]; }
    void setSwitch(Switch id, bool on);
    void runToggleHandling(Switch id);
    void toggleByUser(Switch id, bool on);
    // What a reload of the settings runs: the handling of 2-pass and IVTC when they are on, and
    // of no-audio and audio copy always.
    void runReloadHandling();

    bool isEnabled(Switch id) const { return m_switchEnabled[std::size_t(id)]; }
    void setEnabled(Switch id, bool enabled);
    bool isEnabled(Slider id) const { return slider(id).enabled; }
    void setEnabled(Slider id, bool enabled);
    bool isEnabled(Control id) const { return m_controlEnabled[std::size_t(id)]; }
    void setEnabled(Control id, bool enabled);

    // Positions are clamped into the range; a position that changes runs its change handling.
    int value(Slider id) const { return slider(id).value; }
    int minimum(Slider id) const { return slider(id).minimum; }
    int maximum(Slider id) const { return slider(id).maximum; }
    void setValue(Slider id, int value);
    void setMaximum(Slider id, int maximum);

    QString sampleRateText() const;                              // "Original", "48000" ...
    QString sampleRateUnit() const;                              // "Hz", or empty for "Original"
    QString audioBitrateText() const;                            // kbps as decimal text
    const QString& channelText() const { return m_channelText; } // "Mono" or "Stereo"

    // The frame-rate field and Framerate, the forced output frame rate ("23.976").
    const QString& framerateFieldText() const { return m_framerateField; }
    // Runs the field's change handling, as an edit does.
    void setFramerateFieldText(const QString& text);
    bool isFramerateFieldVisible() const { return m_framerateFieldVisible; }
    const QString& framerate() const { return m_framerate; }
    // Source selection writes the source's rate here while the override is off.
    void setFramerate(const QString& framerate);
    // The chosen source's frame rate, which turning the override off puts into the field;
    // nullopt while no source is chosen.
    void setSourceFrameRate(std::optional<QString> frameRate);

    // Output size as decimal texts; Hauteur "0" or empty stands for VidH.
    const QString& vidL() const { return m_vidL; }
    const QString& vidH() const { return m_vidH; }
    const QString& hauteur() const { return m_hauteur; }
    void setVidL(const QString& width);
    void setVidH(const QString& height);
    void setHauteur(const QString& height);
    // The current device's maximum output size and the dimension dialog's preview scale, as the
    // last device update set them.
    int lMax() const { return m_lMax; }
    int hMax() const { return m_hMax; }
    double coeff() const { return m_coeff; }

    // The settings part of the device update: the device's forced switches, its size limits,
    // the output size brought to them, the frame-rate override off, then the width presets.
    void applyDeviceUpdate();

    // Subtitle font settings that the encoder options need.
    const QString& fontFile() const { return m_fontFile; }
    void setFontFile(const QString& fontFile);
    const QString& subtitleEncoding() const { return m_subtitleEncoding; }
    void setSubtitleEncoding(const QString& encoding);
    const QString& subSize() const { return m_subSize; }
    void setSubSize(const QString& subSize);

    EncodeContext toEncodeContext() const;

  signals:
    void changed();
    // A toggle handling asks for all settings to be saved to the settings key, now.
    void saveRequested();
    // No-audio or audio copy came on: the advanced audio panel should slide shut.
    void advancedAudioPanelCloseRequested();

  private:
    struct SliderState {
        int minimum;
        int maximum;
        int value;
        bool enabled = true;
    };
    class Batch;

    const SliderState& slider(Slider id) const { return m_sliders[std::size_t(id)]; }
    SliderState& slider(Slider id) { return m_sliders[std::size_t(id)]; }
    void runChangeHandling(Slider id);
    void handleFramerateField();
    void applyAudioLocks();
    void applyForced(Switch id, Forced forced);
    void assign(QString& field, const QString& value);
    void markChanged() { m_dirty = true; }

    QString m_device = QStringLiteral("Archos AV300 series");
    QString m_orientation = QStringLiteral("Normal");
    SwitchStates m_switches;
    std::array<bool, kSwitchCount> m_switchEnabled;
    std::array<bool, kControlCount> m_controlEnabled;
    std::array<SliderState, kSliderCount> m_sliders;
    QString m_channelText = QStringLiteral("Mono");

    QString m_framerateField = QStringLiteral("20,00000");
    bool m_framerateFieldVisible = false;
    QString m_framerate = QStringLiteral("20.00000");
    std::optional<QString> m_sourceFrameRate;

    QString m_vidL = QStringLiteral("320");
    QString m_vidH = QStringLiteral("240");
    QString m_hauteur = QStringLiteral("0");
    int m_lMax = 320;
    int m_hMax = 240;
    double m_coeff = 1.0;

    QString m_fontFile;
    QString m_subtitleEncoding;
    QString m_subSize = QStringLiteral("auto");

    int m_batchDepth = 0;
    bool m_dirty = false;
};

} // namespace vireo
