#pragma once
// The next task as the windows build it: the chosen sources and outputs, what the analysis found
// out about the first source, the crop, the cut, the subtitles and the streams. The output
// settings (device, sliders, switches, sizes, Framerate) stay in the SettingsModel it refers to.
// The source analysis, the choice of sources and outputs and the stream choices work on it
// (task/SourceAnalysis.h, task/SourceSelection.h).

#include "media/EnumVid.h"
#include "task/AddToList.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace vireo {

class SettingsModel;
class ValueStore;

// What the analysis found out about a source chosen after the first: each source of one add
// gets a record of its own numbers.
struct OtherSource {
    QSize size;              // its output size on the device
    double pixelWidth = 1.0; // width of one of its pixels to its height
    qint64 vidsizeMs = 1;    // duration; 1 unknown
    QString frameRate = "25.000";
    QString fourCC = "none";
    std::optional<int> qualityCap; // the video quality its bit rate reaches
};

class NextTask : public QObject {
    Q_OBJECT

  public:
    explicit NextTask(SettingsModel& settings, QObject* parent = nullptr);

    SettingsModel& settings() const { return m_settings; }

    // Fields. Code that changes them calls notifyChanged() when it is done.
    QString sourceField;  // Edit1: the current (first) source
    QStringList sources;  // ListBox5: every chosen source
    QString outputField;  // Edit2: the current output; the base folder of the others
    QStringList outputs;  // ListBox6: one output per source, same order
    QString outputsText;  // Edit5: what is shown of the outputs
    QString outputFolder; // Repertoire_sortie: folder of the last output chosen
    bool Lockage = false; // the analysis is running (or stopped on an error)

    EnumVid VidInfo;
    qint64 Vidsize = 0; // duration in ms; 0 no source, 1 duration unknown
    QString FourCC;
    int nb_audio = 0;          // chosen audio stream from 1; 0 the default stream
    QString sub = " ";         // the encoder's subtitle option; " " none
    QString subtitleHint;      // the subtitle button's hint; empty for the dialog's title
    QString Coup1 = " ";       // cut start in whole seconds; " " no cut
    QString Coup2 = " ";       // cut length
    std::array<int, 4> crop{}; // Crop1..Crop4: width, height, left, top of the kept area
    bool MP3 = false;          // the source's audio is MP3
    // The output height was set in a dialog: a crop then leaves it as it is.
    bool heightSetByHand = false;
    // "Resize automatically": the output height follows the kept area of the crop. Off, the
    // kept area is stretched to the output size as it stands. The cropping dialog's switch
    // sets it; a crop given on the terminal always resizes.
    bool heightFollowsCrop = false;
    // The video quality before and after the analysis capped it at the first source's bit
    // rate: the sources after the first are capped from the position before, unless the user
    // moved the slider since.
    std::optional<std::pair<int, int>> qualityCapped;
    QList<OtherSource> otherSources; // sources[1] ... in order

    bool modeDVD = false;
    DvdTitle dvd; // nbVobs, substream, fich_vob

    // The stream chooser's lists: audio ("Stream 1" ... or a DVD title's audio lines) and the
    // DVD title's subtitle lines.
    QStringList audioChoices;
    QStringList subtitleChoices;

    bool fileInfoEnabled = false; // file information button
    bool cutEnabled = false;      // cut button

    // Edit4: the sources as shown.
    QString sourcesText() const;
    // The output field's change handling: a text shorter than 2 characters empties Edit5.
    void setOutputField(const QString& text);

    // Steps every analysis starts with, also for an empty source: busy flag, lists and stream
    // state reset, Vidsize 0 and Hauteur "0".
    void resetForSource(const QString& source);
    // MAJTaille: the size estimate in megabytes of the current values. Without a known duration
    // there is none and the last one is kept, as the label's Taille_estimee is.
    void refreshEstimate();
    double Taille_estimee() const;

    // The output size a crop with automatic dimensions gives, as "Add to list" will encode it;
    // nothing when the crop leaves the output size alone.
    std::optional<QSize> croppedSize() const;

    // What "Add to list" is given: the per-file values, the slider texts and the estimate.
    AddRequest addRequest(std::function<qint64(const QString&)> freeSpaceMb) const;
    // Add to list: appends the records; the sizes rounded for the device replace the current
    // ones, and an added task empties the source and output fields, as an empty source does.
    AddOutcome addTo(TaskList& list, std::function<qint64(const QString&)> freeSpaceMb);

    // The sources, outputs and estimate emptied, as after an add or a device choice.
    void clearChoice();
    // A device chosen on the chooser: the settings' device choice, then the sources cleared.
    std::optional<QString> chooseDevice(ValueStore& store, const QString& device);

    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    std::optional<double> currentEstimate() const;
    bool cropsOutput() const;
    QList<SourceNumbers> otherSourceNumbers() const;

    SettingsModel& m_settings;
    double m_estimateMb = 0; // Taille_estimee
};

} // namespace vireo
