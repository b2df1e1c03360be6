/*
 * Carries the model's settings to and from an INI document. Writing parses the existing file
 * first, sets the keys in that document and writes the whole result back. Loading goes through
 * SettingsReader, which supplies a fallback for what is missing, and ends with the model's reload
 * handling. Both directions walk kSliderKeys and switchTable(), so an entry added there is both
 * saved and loaded.
 */
#include "settings/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "settings/IniDocument.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"

#include <QFile>
#include <QFileInfo>

namespace vireo {

namespace {

struct SliderKey {
    QLatin1String key;
    Slider slider;
    int fallback; // when the key is missing or no integer
};

// Section "Options", in the order written and read; the file keeps no contrast. The fallbacks
// for brightness and saturation differ from the sliders' initial positions on purpose.
constexpr SliderKey kSliderKeys[] = {
    {fileKeys::kVideoQuality, Slider::VideoQuality, 12},
    {fileKeys::kAudioQuality, Slider::AudioQuality, 1},
    {fileKeys::kAudioFrequency, Slider::SampleRate, 5},
    {fileKeys::kAudioBitrate, Slider::AudioBitrate, 58},
    {fileKeys::kAudioChannels, Slider::Channels, 100},
    {fileKeys::kBrightness, Slider::Brightness, 16},
    {fileKeys::kSaturation, Slider::Colours, 42},
    {fileKeys::kSound, Slider::Volume, 0},
};

// Keeps a reference, so the document must outlive the reader.
class SettingsReader {
  public:
    explicit SettingsReader(const IniDocument& document) : m_document(document) {}

    QString text(QLatin1String section, QLatin1String key, const QString& fallback) const {
        return m_document.value(section, key).value_or(fallback);
    }
    int integer(QLatin1String section, QLatin1String key, int fallback) const {
        const std::optional<QString> value = m_document.value(section, key);
        if (!value)
            return fallback;
        // Text such as 12abc, or a number too large for int, fails as a whole and gives the
        // fallback.
        bool ok = false;
        const int number = value->toInt(&ok, 10);
        return ok ? number : fallback;
    }
    bool flag(QLatin1String key, bool fallback) const {
        // Any integer but 0 counts as on; a word such as yes gives the fallback.
        return integer(fileKeys::kAdvancedOptions, key, fallback ? 1 : 0) != 0;
    }

  private:
    const IniDocument& m_document;
};

} // namespace

QString withSettingsExtension(const QString& path) {
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + fileKeys::kExtension;
}

bool holdsSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A settings file is a few hundred bytes; a film given by mistake is not read whole.
    const IniDocument document(file.read(1 << 20));
    return document.hasSection(fileKeys::kOptions) ||
           document.hasSection(fileKeys::kAdvancedOptions);
}

bool writeSettingsFile(const SettingsModel& model, const QString& path) {
    QByteArray existing;
    QFile file(path);
    if (file.exists()) {
        // Giving up here protects the file: going on with an empty document would replace it and
        // lose its other content.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        existing = file.readAll();
        // On Windows an open handle can keep the file from being replaced.
        file.close();
    }
    IniDocument document(existing);

    using namespace fileKeys;
    for (const SliderKey& entry : kSliderKeys)
        document.setValue(kOptions, entry.key, QString::number(model.value(entry.slider)));
    document.setValue(kOptions, kVidL, model.vidL());
    document.setValue(kOptions, kVidH, model.vidH());

    document.setValue(kAdvancedOptions, kDevice, model.device());
    document.setValue(kAdvancedOptions, kOrientation, model.orientation());
    for (const SwitchInfo& info : switchTable()) {
        document.setValue(kAdvancedOptions, QLatin1String(info.fileKey),
                          model.isOn(info.id) ? QStringLiteral("1") : QStringLiteral("0"));
        // Missing keys are added at the end of their section, so in a new file this order places
        // FPS right behind its switch.
        if (info.id == Switch::FramerateOverride)
            document.setValue(kAdvancedOptions, kFPS, model.framerateFieldText());
    }
    return writeFileAtomically(path, document.toBytes());
}

// The setters run one by one without a common batch, so one load can emit changed() several times.
void ReadConfig(SettingsModel& model, const QString& fichier) {
    QByteArray bytes;
    QFile file(fichier);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const IniDocument document(bytes);
    const SettingsReader read(document);
    using namespace fileKeys;

    model.setDevice(read.text(kAdvancedOptions, kDevice, QStringLiteral("PDA")));
    model.setOrientation(read.text(kAdvancedOptions, kOrientation, QStringLiteral("Normal")));

    // The switches go in directly; the field text sits between the override and IVTC, so its
    // change handling still sees the IVTC state from before the load.
    for (const SwitchInfo& info : switchTable()) {
        // VHQ alone is on when its key is missing.
        model.setSwitch(info.id, read.flag(QLatin1String(info.fileKey), info.id == Switch::VHQ));
        if (info.id == Switch::FramerateOverride)
            model.setFramerateFieldText(
                read.text(kAdvancedOptions, kFPS, QStringLiteral("25.000")));
    }

    // Audio quality precedes sample rate and bit rate in the table because a change of it moves
    // both to its row; loaded after them, it could overwrite the file's values.
    for (const SliderKey& entry : kSliderKeys)
        model.setValue(entry.slider, read.integer(kOptions, entry.key, entry.fallback));

    // The fallback is the model's current limit, which setting the device above does not refresh.
    model.setVidL(QString::number(read.integer(kOptions, kVidL, model.lMax())));
    model.setVidH(QString::number(read.integer(kOptions, kVidH, model.hMax())));

    // Comes last because it reads the loaded switches: a file with two-pass on and VHQ off ends
    // with VHQ on and locked.
    model.runReloadHandling();
}

} // namespace vireo
