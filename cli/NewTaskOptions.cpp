/*
 * Turns the arguments of a command into a task that can be added, and reports how the adding went.
 * takeNewTaskOptions and takeSources only read text and leave complaints in cl; sourcesUsable then
 * checks the files themselves, and buildNextTask fills in the task. Flags that depend on the
 * source, such as a stream number or a crop, are checked twice: for their form while reading, and
 * for their fit in applyFlags, once the source has been analysed. replacedFiles collects warnings
 * that reportAddOutcome prints only if the task was added.
 */
#include "cli/NewTaskOptions.h"
#include "cli/CommandLine.h"

#include "cli/RunSession.h"
#include "pipeline/EncodingScript.h"
#include "settings/DeviceCatalogue.h"
#include "settings/SettingsModel.h"
#include "task/AddToList.h"
#include "task/NextTask.h"
#include "task/OutputNaming.h"
#include "task/SourceAnalysis.h"
#include "task/SourceCheck.h"
#include "task/SourceSelection.h"
#include "vocabulary/FieldHelpers.h"

#include <QFileInfo>
#include <cstdio>

namespace vireo::cli {

namespace {

// Goes to standard error as UTF-8. The program's name is put in front once, so the later lines of
// a message that holds line breaks come without it.
void warn(const QString& line) {
    std::fprintf(stderr, "vireo-cli: %s\n", line.toUtf8().constData());
}

// Works on the path's text and the current folder; the file need not exist, so it also serves for
// outputs that are still to be written.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Gives nothing both when the option is absent and when its value is bad; only the error left in
// cl tells the two apart. Text such as "12.5" or "3000000000" (too large for an int) is refused,
// not rounded or cut.
std::optional<int> takeInt(CommandLine& cl, const QString& name) {
    const std::optional<QString> text = cl.takeValue(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok) {
        cl.fail(name + QStringLiteral(" needs a whole number, not ") + *text);
        return std::nullopt;
    }
    return value;
}

// "A:B[:C:D]" as whole numbers, none negative.
std::optional<QList<int>> numbersAt(const QString& text, int count) {
    // Empty parts are kept by split, so "640::0:0" still has four parts and is refused because ""
    // is no number. "640:480" asked for with a count of 4 fails on the size alone.
    const QStringList parts = text.split(u':');
    if (parts.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        // Callers rely on this: applyFlags tests a crop or a cut only against zero and the upper
        // limits.
        if (!ok || n < 0)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

// The CLI answers the analysis's questions from its flags. The audio stream is chosen after
// the analysis, as the chooser's Apply would, so that the flag can be checked against the lines.
class FlagAnswers : public SourceQuestions {
  public:
    // useSubtitles is the answer given for every subtitle file the analysis finds beside a source.
    FlagAnswers(bool useSubtitles, bool quiet) : m_useSubtitles(useSubtitles), m_quiet(quiet) {}

    // --quiet hides the message but does not change the answer.
    bool useSubtitleFile(const QString& path) override {
        if (!m_quiet)
            say(QStringLiteral("Subtitle file beside the source: ") + path +
                (m_useSubtitles ? QString() : QStringLiteral(" (not used)")));
        return m_useSubtitles;
    }
    std::optional<int> chooseAudioStream(const QStringList&) override { return std::nullopt; }
    // Every final output is checked once the outputs are settled.
    void warnExistingOutput(const QString&) override {}

  private:
    bool m_useSubtitles;
    bool m_quiet; // --quiet: the outcome and errors only
};

// The first output names the file when the task has a list of outputs; otherwise the output field
// does.
QString proposedFileName(const NextTask& task) {
    return fileNameOf(task.outputs.isEmpty() ? task.outputField : task.outputs.first());
}

// The save dialog's answer: a folder takes the proposed name, a name without extension gets
// ".avi".
QString chosenOutput(const NextTask& task, const QString& output) {
    // The folder test comes first, so an existing folder "clips" gives "clips/NAME", while "clips"
    // with no such folder becomes "clips.avi" by the next test.
    if (QFileInfo(output).isDir())
        return joinPath(output, proposedFileName(task));
    // The suffix is whatever follows the last dot: "my.film" counts as having one and is kept as
    // typed.
    if (QFileInfo(output).suffix().isEmpty())
        return output + QStringLiteral(".avi");
    return output;
}

// Ties a flag to its slider and, through a pointer to member, to the field of NewTaskOptions that
// holds its value. Reading and applying both walk the same table, so a new slider needs a row here
// and a field there.
struct SliderFlag {
    const char* name;
    Slider slider;
    std::optional<int> NewTaskOptions::*value;
};

// The order is also the order of application, so with several bad values the first row's message
// is the one shown.
constexpr SliderFlag kSliderFlags[] = {
    {"--video-quality", Slider::VideoQuality, &NewTaskOptions::videoQuality},
    {"--audio-quality", Slider::AudioQuality, &NewTaskOptions::audioQuality},
    {"--brightness", Slider::Brightness, &NewTaskOptions::brightness},
    {"--colours", Slider::Colours, &NewTaskOptions::colours},
    {"--contrast", Slider::Contrast, &NewTaskOptions::contrast},
    {"--volume", Slider::Volume, &NewTaskOptions::volume},
};

// Tells why a source could not be probed, from the marker the analysis left in the video type. A
// DVD title gets no message here.
void reportProbe(const NextTask& task) {
    const QString& marker = task.VidInfo.dsMediaVideoMajorType;
    if (task.modeDVD)
        return;
    // The first marker must be the whole text, while the second may stand inside a longer one. The
    // arg call below applies to the literal alone, not to the joined string, so a "%1" in the
    // file's name is left untouched.
    if (marker == QLatin1String(kFileNotFound))
        warn(task.sourceField + QStringLiteral(": FILE NOT FOUND (no such file, or not a file)"));
    else if (marker.contains(QLatin1String(kProbeError)))
        warn(task.sourceField + QStringLiteral(": ERROR (the media probe cannot read it%1)")
                                    .arg(task.fileInfoEnabled
                                             ? QStringLiteral("; the player identified it")
                                             : QString()));
}

// Lists the choices the user has not made. The lines are numbered from 1, the same numbers that
// --audio-stream and --dvd-subtitle take.
void reportChoices(const NextTask& task, const NewTaskOptions& o) {
    // A single audio stream leaves nothing to choose, so it is not listed; a single DVD subtitle
    // is, because burning it in is still a choice.
    if (task.audioChoices.size() > 1 && !o.audioStream) {
        QStringList lines;
        for (int i = 0; i < task.audioChoices.size(); ++i)
            lines << QStringLiteral("%1 %2").arg(i + 1).arg(task.audioChoices[i]);
        say(QStringLiteral("Audio streams: ") + lines.join(QStringLiteral("; ")) +
            QStringLiteral(" (the default is used; --audio-stream N picks one)"));
    }
    if (task.modeDVD && !task.subtitleChoices.isEmpty() && !o.dvdSubtitle) {
        QStringList lines;
        for (int i = 0; i < task.subtitleChoices.size(); ++i)
            lines << QStringLiteral("%1 %2").arg(i + 1).arg(task.subtitleChoices[i]);
        say(QStringLiteral("DVD subtitles: ") + lines.join(QStringLiteral("; ")) +
            QStringLiteral(" (--dvd-subtitle N burns one in)"));
    }
}

// The clicks the flags stand for, each checked as the window would allow it.
std::optional<QString> applyFlags(NextTask& task, const NewTaskOptions& o) {
    // Stops at the first flag that does not fit and returns its message. Flags before it have
    // already changed the task by then, so a task that comes back with an error must not be added.
    SettingsModel& s = task.settings();
    // The flag counts from 1 and the task's list from 0: --audio-stream 2 picks index 1. A number
    // past the end makes applyAudioStreamChoice give false, which becomes the range message.
    if (o.audioStream) {
        if (task.audioChoices.isEmpty())
            return QStringLiteral("--audio-stream: the source offers no choice of audio stream");
        if (!applyAudioStreamChoice(task, *o.audioStream - 1))
            return QStringLiteral("--audio-stream: choose 1 to %1").arg(task.audioChoices.size());
    }
    // Only a named file is handled here. "auto" and "none" were settled earlier, by the answers
    // given during the analysis.
    if (o.subtitles == NewTaskOptions::Subtitles::File && !chooseSubtitleFile(task, o.subtitleFile))
        return QStringLiteral("--subtitles: the path \"%1\" cannot be kept in a task record (it "
                              "holds a line break, _comma_, _ptvirg_ or _minus_, or _comma, "
                              "_ptvirg or _minus just before a comma, semicolon or hyphen)")
            .arg(o.subtitleFile);
    // The kind of source is tested before the list, so that a plain file gets the message about
    // DVD titles and not the one about missing streams.
    if (o.dvdSubtitle) {
        if (!task.modeDVD)
            return QStringLiteral("--dvd-subtitle: the source is not a DVD title");
        if (task.subtitleChoices.isEmpty())
            return QStringLiteral("--dvd-subtitle: the title has no subtitle stream");
        if (!applyDvdSubtitleChoice(task, *o.dvdSubtitle - 1))
            return QStringLiteral("--dvd-subtitle: choose 1 to %1")
                .arg(task.subtitleChoices.size());
    }
    if (o.crop) {
        if (!s.isEnabled(Control::CroppingButton))
            return QStringLiteral("--crop: cropping is not available for this task");
        const auto& c = *o.crop;
        // c holds width, height, left and top. Left and top may be 0, the picture's corner.
        if (c[0] == 0 || c[1] == 0)
            return QStringLiteral("--crop: the kept area needs a width and a height");
        // toInt gives 0 for text that is not a number, and a side of unknown size is then not
        // checked. On a picture 1280 wide, a width of 640 from left 640 reaches exactly 1280 and
        // passes; from left 700 it reaches 1340 and is refused.
        const int width = task.VidInfo.dsMediaVideoWidth.toInt();
        const int height = task.VidInfo.dsMediaVideoHeight.toInt();
        if ((width > 0 && c[0] + c[2] > width) || (height > 0 && c[1] + c[3] > height))
            return QStringLiteral("--crop: the kept area goes past the %1x%2 picture")
                .arg(width)
                .arg(height);
        task.crop = c;
        // The output keeps its width and its height follows the kept area.
        task.heightFollowsCrop = true;
    }
    if (o.cut) {
        if (!task.cutEnabled)
            return QStringLiteral("--cut: this source cannot be cut (a DVD title, or a file "
                                  "the media probe cannot read)");
        const auto [start, length] = *o.cut;
        if (length < 1)
            return QStringLiteral("--cut: the length must be at least one second");
        // Vidsize is in milliseconds, and a value of 1 or less switches both length checks off.
        // The products are made in 64 bits because a start of 3000000 s times 1000 no longer fits
        // an int. With a Vidsize of 90500, a start of 90 passes and 91 is refused. For the end the
        // limit is 91500: 60:31 ends at 91000 and passes, 60:32 ends at 92000 and is refused.
        if (task.Vidsize > 1 && qint64(start) * 1000 >= task.Vidsize)
            return QStringLiteral("--cut: the source lasts %1 s").arg(task.Vidsize / 1000);
        // A part that ends after the source would be written short and still look done; the
        // second of slack keeps "to the end" of a source lasting a fraction more than shown.
        if (task.Vidsize > 1 && (qint64(start) + length) * 1000 >= qint64(task.Vidsize) + 1000)
            return QStringLiteral("--cut: the part ends at %1 s, after the end of the source "
                                  "(%2 s)")
                .arg(qint64(start) + length)
                .arg(task.Vidsize / 1000);
        // Both are kept as text in seconds; the second is the length of the part, not its end.
        task.Coup1 = QString::number(start);
        task.Coup2 = QString::number(length);
    }
    // A locked slider is refused before its range is looked at. Both ends of the range are
    // allowed, and a value outside it is an error instead of being moved to the nearest end.
    for (const SliderFlag& flag : kSliderFlags) {
        const std::optional<int>& value = o.*flag.value;
        if (!value)
            continue;
        if (!s.isEnabled(flag.slider))
            return QStringLiteral("%1: this slider is locked for the device or the switches")
                .arg(QLatin1String(flag.name));
        if (*value < s.minimum(flag.slider) || *value > s.maximum(flag.slider))
            return QStringLiteral("%1: choose %2 to %3")
                .arg(QLatin1String(flag.name))
                .arg(s.minimum(flag.slider))
                .arg(s.maximum(flag.slider));
        s.setValue(flag.slider, *value);
    }
    return std::nullopt;
}

} // namespace

// A failed value does not stop the reading, and what it leaves in the result may be unset or
// wrong, so the options may be used only when cl holds no error.
NewTaskOptions takeNewTaskOptions(CommandLine& cl) {
    NewTaskOptions o;
    // Both spellings are taken; when both are given, the long one wins.
    std::optional<QString> output = cl.takeValue(QStringLiteral("-o"));
    if (const auto longForm = cl.takeValue(QStringLiteral("--output")))
        output = longForm;
    if (output) {
        if (output->isEmpty())
            cl.fail(QStringLiteral("-o needs a file name"));
        o.output = absolute(*output);
    }
    if (const auto list = cl.takeValue(QStringLiteral("--list")))
        o.list = absolute(*list);
    for (const SliderFlag& flag : kSliderFlags)
        o.*flag.value = takeInt(cl, QLatin1String(flag.name));
    o.audioStream = takeInt(cl, QStringLiteral("--audio-stream"));
    o.dvdSubtitle = takeInt(cl, QStringLiteral("--dvd-subtitle"));
    // Only the lower bound can be checked here, since the number of streams is unknown until the
    // source is analysed; applyFlags checks the upper one.
    for (const auto* n : {&o.audioStream, &o.dvdSubtitle})
        if (*n && **n < 1)
            cl.fail(QStringLiteral("stream lines count from 1"));

    // Any word but "none" and "auto" is a path, so a file really called "none" has to be given as
    // "./none". "auto" leaves the default in place.
    if (const auto subtitles = cl.takeValue(QStringLiteral("--subtitles"))) {
        if (*subtitles == u"none") {
            o.subtitles = NewTaskOptions::Subtitles::None;
        } else if (*subtitles != u"auto") {
            o.subtitles = NewTaskOptions::Subtitles::File;
            o.subtitleFile = absolute(*subtitles);
            // Refuses a folder as well as a missing file.
            if (!QFileInfo(o.subtitleFile).isFile())
                cl.fail(QStringLiteral("no subtitle file ") + *subtitles);
        }
    }
    if (const auto crop = cl.takeValue(QStringLiteral("--crop"))) {
        // "640:480:0:20" keeps an area 640 wide and 480 high, starting at the left edge, 20 pixels
        // down.
        if (const auto n = numbersAt(*crop, 4))
            o.crop = std::array<int, 4>{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        else
            cl.fail(QStringLiteral("--crop needs W:H:X:Y in whole pixels"));
    }
    if (const auto cut = cl.takeValue(QStringLiteral("--cut"))) {
        // "90:30" starts at 1 min 30 s and lasts 30 s. A length of 0 gets through here and is
        // refused by applyFlags.
        if (const auto n = numbersAt(*cut, 2))
            o.cut = std::pair((*n)[0], (*n)[1]);
        else
            cl.fail(QStringLiteral("--cut needs START:LENGTH in whole seconds"));
    }
    return o;
}

void takeSources(CommandLine& cl, NewTaskOptions& o) {
    for (const QString& source : cl.positional()) {
        if (source.isEmpty())
            cl.fail(QStringLiteral("a source is an empty name"));
        o.sources << absolute(source);
    }
    if (o.sources.isEmpty())
        cl.fail(QStringLiteral("give at least one source"));
}

bool sourcesUsable(const NewTaskOptions& o) {
    // Problems are gathered over all the sources before any is printed, so one run shows every bad
    // source. A source that fails checkSource is not also tested for being a DVD title.
    QStringList problems;
    for (const QString& source : o.sources) {
        if (const std::optional<QString> problem = checkSource(source))
            problems << *problem;
        // A DVD title is one task of its own: beside other sources it was read as a plain file
        // (its first part only), or the sources after it were dropped.
        else if (o.sources.size() > 1 && hasExtension(source, QLatin1String(".vob")))
            problems << QStringLiteral("%1: a DVD title is added on its own, not with other "
                                       "sources")
                            .arg(source);
    }
    for (const QString& problem : problems)
        warn(problem);
    return problems.isEmpty();
}

// The order of the steps matters: applyFlags compares the flags with the streams, size and
// duration found while choosing the sources, and the checks at the end must see the final outputs
// and settings. The status is 1 when files stand in the way and kUsageError when a flag does not
// fit the source.
std::optional<int> buildNextTask(RunSession& session, NextTask& task, const NewTaskOptions& o,
                                 bool switchFlags) {
    // Only "auto" accepts a subtitle file found beside the source; "none" and a named file both
    // turn it down.
    FlagAnswers answers(o.subtitles == NewTaskOptions::Subtitles::Auto, session.isQuiet());
    const SourceChoice choice = chooseSources(task, o.sources, session.workDir(), answers);
    // Comes before the test for failure so that the reason for a source is printed ahead of the
    // general message.
    reportProbe(task);
    if (!choice.opened) {
        warn(choice.error);
        warn(QLatin1String(kCannotOpenSource));
        return 1;
    }
    if (o.output) {
        // Several sources go to the folder -o names: a file's name would have them written
        // beside it under names the user did not give.
        const QFileInfo named(*o.output);
        if (task.sources.size() > 1 && !named.isDir()) {
            // A name without a suffix is taken for a folder that is missing, one with a suffix for
            // a file: "-o out" and "-o out.avi" get different messages.
            warn(named.suffix().isEmpty()
                     ? QStringLiteral("the output folder %1 does not exist").arg(*o.output)
                     : QStringLiteral("with several sources, -o names the folder they go to; "
                                      "%1 is not a folder")
                           .arg(*o.output));
            return 1;
        }
        chooseOutput(task, chosenOutput(task, *o.output), answers);
    }

    if (const auto error = applyFlags(task, o)) {
        warn(*error);
        return kUsageError;
    }
    if (switchFlags)
        session.applySwitchFlags();
    // Done after the crop, cut, sliders and switches, so that the estimate takes them all into
    // account.
    task.refreshEstimate();

    // The two lists are joined so that the user sees the output and the audio problems together.
    if (const QStringList problems = checkOutputs(task, session.workDir()) + checkAudioCopy(task);
        !problems.isEmpty()) {
        for (const QString& problem : problems)
            warn(problem);
        return 1;
    }
    if (!session.isQuiet())
        reportChoices(task, o);
    return std::nullopt;
}

// Looks at the disk at the moment of the call, so it has to run before the outputs are written;
// afterwards each new file would look like one being replaced.
QStringList replacedFiles(const NextTask& task) {
    QStringList warnings;
    // A DVD title has its single output in the output field, not in the list.
    const QStringList outputs = task.modeDVD ? QStringList{task.outputField} : task.outputs;
    // A re-muxing device writes NAME_.avi and removes NAME.avi: both are said.
    const bool remux = isRemuxDevice(normaliseDeviceName(task.settings().device()));
    for (const QString& output : outputs) {
        const QString written = remux ? remuxedPath(output) : output;
        if (QFileInfo::exists(written))
            warnings
                << QStringLiteral("warning: %1 exists already and will be replaced").arg(written);
        // The two paths go through one arg call, which fills both places in a single pass; chained
        // calls would also replace a "%2" inside the first path.
        if (remux && QFileInfo::exists(output))
            warnings << QStringLiteral("warning: %1 exists already and will be deleted (this "
                                       "device's output is %2)")
                            .arg(output, written);
    }
    return warnings;
}

// The warnings are printed only for an added task; a refusal drops them, since nothing will be
// replaced.
int reportAddOutcome(const AddOutcome& outcome, const QStringList& warnings) {
    switch (outcome.result) {
    case AddOutcome::Result::Added:
        for (const QString& warning : warnings)
            warn(warning);
        return 0;
    case AddOutcome::Result::EmptyField:
        warn(QStringLiteral("the source or the output is empty; nothing added"));
        break;
    case AddOutcome::Result::NotEnoughSpace:
        warn(QStringLiteral("There is not enough free space on the output's disk.\n"
                            "Free space : %1 Mo\nNeeded space : %2 Mo")
                 .arg(outcome.freeMb)
                 .arg(outcome.neededMb));
        break;
    case AddOutcome::Result::Conflict:
        for (const QString& conflict : outcome.conflicts)
            warn(conflict);
        break;
    case AddOutcome::Result::NotStorable:
        warn(QStringLiteral("the path \"%1\" cannot be kept in a task record (it holds a line "
                            "break, _comma_, _ptvirg_ or _minus_, or _comma, _ptvirg or _minus "
                            "just before a comma, semicolon or hyphen); nothing added")
                 .arg(outcome.badPath));
        break;
    }
    return 1;
}

} // namespace vireo::cli
