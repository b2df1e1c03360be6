/*
 * Puts together the help and version texts, which callers receive as strings. The full usage joins
 * every entry of the command table, while the help of one command picks its entry by name; both
 * end with the common options. The slider scales stand between them, in the full usage always and
 * for one command only when its entry asks for them. The figures in the scales are partly computed
 * from the settings model and the quality tables at each call, but the rest is fixed text that has
 * to be kept in step with the commands by hand.
 */
#include "cli/HelpTexts.h"

#include "settings/Quality.h"
#include "settings/SettingsModel.h"

#include <QStringList>

namespace vireo::cli {

namespace {

// One command's help. The name is both the key that commandHelp compares and the word the user
// types, so it must be unique in the table: the first match is returned.
struct CommandText {
    const char* name;
    // Shown as it stands, so it carries its own indentation and line breaks. It must end with a
    // line break, because the next entry or the blank line before the next block is added straight
    // after it.
    const char* text;
    bool sliders; // followed by the slider scales
};

// The order here is the order of the full usage. A new command needs an entry, or commandHelp
// finds nothing for it. The texts are read as Latin-1, so they should stay plain ASCII: a UTF-8
// letter of two bytes would come out as two characters. They also repeat facts held elsewhere,
// such as the default list name Vireo_tasks.vireo from the add command and the refusal of --list
// by convert; a change there has to be made here too. Only add and convert set the last field, as
// they take the slider options.
const CommandText kCommands[] = {
    {"add",
     "  add SOURCE... [-o OUTPUT] [--list FILE.vireo] [--device NAME] [--settings FILE.vrx]\n"
     "              [--video-quality N] [--audio-quality N] [--audio-stream N]\n"
     "              [--subtitles auto|none|FILE] [--dvd-subtitle N] [--crop W:H:X:Y]\n"
     "              [--cut START:LENGTH] [--brightness N] [--colours N] [--contrast N]\n"
     "              [--volume N]\n"
     "      Analyses the sources as the file dialog does (the first is probed; a file named\n"
     "      *.vob is a DVD title) and appends one task per source to the list file (default\n"
     "      Vireo_tasks.vireo in the current folder). The sliders start at the device's presets,\n"
     "      then the settings file, then the analysis, then the flags. -o names the output of\n"
     "      one source, or the folder of several (a folder given takes the proposed names).\n"
     "      --subtitles auto (the default) uses a subtitle file found beside the source.\n"
     "      --audio-stream and --dvd-subtitle count the offered lines from 1. Like run, add\n"
     "      does not start while another Vireo runs (it uses the working directory).\n"
     "      Every source is checked first: one that is missing, a folder, unreadable, not a\n"
     "      video or without a video stream is refused, as is an output whose folder is\n"
     "      missing or cannot be written, or that would overwrite a source (the NAME_.avi of a\n"
     "      re-muxing device too). Exit 1 then, with one sentence each and nothing queued;\n"
     "      also when the task is refused (not enough free space, a path a task record cannot\n"
     "      hold, or a file a task already in the list reads or writes: its source, subtitle\n"
     "      file or output, or the list itself).\n",
     true},
    {"convert",
     "  convert SOURCE... [the options of add but --list] [--orientation O] [--switch KEY ...]\n"
     "                  [--no-switch KEY ...] [--fps N] [--quiet | --progress=json]\n"
     "      Builds the same task as add and encodes it at once, as run does; the switch flags\n"
     "      apply after the analysis. Sources and outputs are checked as for add, before\n"
     "      anything is encoded. Exit 0 when every output exists.\n"
     "      --discard-interrupted   drop the task list an interrupted run left (as for run).\n",
     true},
    {"run",
     "  run LIST.vireo [--device NAME] [--orientation O] [--settings FILE.vrx]\n"
     "                 [--switch KEY ...] [--no-switch KEY ...] [--fps N]\n"
     "                 [--discard-interrupted] [--quiet | --progress=json]\n"
     "      Encodes a task list. The switches start as Vireo has them after start-up, then the\n"
     "      settings file applies, then the flags. Ctrl-C stops. Exit 0 when every output\n"
     "      exists. A task list left by an interrupted run is never replaced unasked: run\n"
     "      refuses (exit 1) until it is resumed or --discard-interrupted drops it.\n"
     "      A task that would write over a file a task of the list reads (a source, a\n"
     "      subtitle file, a DVD title's parts) or over the list is passed over as failed.\n"
     "      On a terminal one progress line is redrawn (the task's output, its step,\n"
     "      the speed, the projected size, the time left), elsewhere one line a step; each\n"
     "      task whose file is whole ends with \"Done:\", its time and its size against\n"
     "      the projection.\n"
     "      --quiet prints only the outcome (Written:, Failed: ...) and errors.\n"
     "      --progress=json prints one JSON object a line at each update: task (the output),\n"
     "      step, step_percent, percent (of the run), speed_fps, projected_size_mb and\n"
     "      remaining_seconds (null until known); a task's last line has done: true and\n"
     "      written (whether its file is whole), also for a stopped task. Standard output\n"
     "      then holds these lines alone; the other lines go to standard error.\n",
     false},
    {"resume",
     "  resume [the options of run but --discard-interrupted]\n"
     "      Encodes what an interrupted run left in the working directory's task list,\n"
     "      with the --switch and --no-switch flags that run was given unless this command\n"
     "      gives its own.\n",
     false},
    {"stop",
     "  stop\n"
     "      Ends the processes of a run whose vireo-cli or window is gone (killed), keeping its\n"
     "      task list for resume. Refused (exit 1) while a vireo-cli or the window still owns\n"
     "      the working directory: that one stops its own run. Exit 0, also when no run is\n"
     "      going on.\n",
     false},
    {"devices",
     "  devices [--names]\n"
     "      Lists every device name --device accepts, with its maximum size, the video and\n"
     "      audio quality it starts from, whether it turns (--orientation) and whether its\n"
     "      output is re-muxed into NAME_.avi. --names prints only the names, one a line.\n",
     false},
    {"probe",
     "  probe FILE [--json]\n"
     "      Prints what the media probe reads from FILE, one field of its record a line as\n"
     "      name=value in the record's order: yes/no fields as true/false, FPS with a full stop.\n"
     "      --json prints the same fields as one JSON object on one line, each value a\n"
     "      string. Exit 1 when dsMediaVideoMajorType is FILE NOT FOUND or ERROR (not a\n"
     "      file, unreadable).\n",
     false},
    {"options",
     "  options RECORD [--device NAME] [--orientation O] [--switch KEY ...] [--fps N]\n"
     "                 [--font PATH] [--codepage CP] [--subsize auto|1..100]\n"
     "      Prints the encoder options of a task record (Params=, Pass1=, Pass2=, FourCC=,\n"
     "      Output=). Every switch starts off; the device is PDA unless given.\n",
     false},
    {"script",
     "  script RECORD [the options of options] [--preview]\n"
     "      Prints the lines of the encoding script the task would get.\n",
     false},
    {"store",
     "  store get KEY NAME | set KEY NAME VALUE [--dword] | delete KEY [NAME] | dump [KEY]\n"
     "      Reads and writes Vireo's value store; KEY is a path like Software\\Razarora\\Vireo.\n",
     false},
};

// Appended to every help text, whichever command was asked for. It is never passed through arg, so
// a percent sign in it would need no care. The closing status 2 is kUsageError written out, and
// the switch keys are a plain list, so neither follows a change in the code.
const char kCommonOptions[] =
    "Common options:\n"
    "  --device NAME     a device of vireo-cli devices, in any case; the choice is remembered.\n"
    "                    Until one is made the device is PDA.\n"
    "  --orientation O   upright (or Normal), right (Droite) or left (Gauche): how a Pocket PC,\n"
    "                    Smartphone or Palm is held, remembered as the device is; other\n"
    "                    devices stay upright (--orientation right or left is refused).\n"
    "  --fps N           the forced output frame rate (with --switch Framerate), above 0:\n"
    "                    25, 23.976 or 29,97.\n"
    "  --switch KEY ..., --no-switch KEY ...\n"
    "                    turn encoding switches on or off. KEY: 2pass Deinterlace VHQ\n"
    "                    DirectAudioStreamCopy DirectVideoStreamCopy NoAudio Framerate IVTC\n"
    "                    BFrames XviD volnorm live\n"
    "  --verbose         lets the media libraries' own messages through (\"moov atom not\n"
    "                    found\"); without it vireo-cli says what went wrong itself.\n"
    "  --                ends the options: what follows is a file even if it starts with -.\n"
    "  -h, --help        this text; after a command, that command's help.  --version\n"
    "Bad usage exits with status 2.\n";

// The slider options with their ranges as the settings model holds them.
QString sliderScales() {
    // A newly built model supplies the ranges and defaults, so the help gives the model's own
    // starting values and not those of a settings file named on the command line.
    const SettingsModel defaults;
    // Used for the four sliders whose whole range comes from the model. Video and audio quality
    // are left out, because their maximum depends on the device.
    const auto range = [&](Slider id) {
        return QStringLiteral("%1 to %2 (default %3)")
            .arg(defaults.minimum(id))
            .arg(defaults.maximum(id))
            .arg(defaults.value(id));
    };
    // One line for each audio position, indented to stand under the option's description. The rows
    // are joined with line breaks between them only; the break after the last one comes from the
    // template, which follows %3 with its own.
    QStringList audioRows;
    for (const AudioQualityRow& row : audioQualityTable())
        audioRows << QStringLiteral("                      %1  %2").arg(row.position).arg(row.hint);
    // Each arg call fills the lowest marker left, so the calls below must keep the order %1 to %7.
    // Inserted text is searched again by the next call: an audio hint holding "%4" would be filled
    // with the brightness range. A percent sign with no digit after it, as in "+N %", stays as it
    // is. The device maxima and the formulas are written by hand. By the video formula 12 gives 12
    // x 14 + 80 = 248 and 199 gives 2866, while the printed rates come from videoBitrateKbps, so
    // the two must agree.
    return QStringLiteral(
               "Sliders (the range is checked; vireo-cli devices gives each device's start):\n"
               "  --video-quality N   0 to the device's maximum (20, 36 or 199): a video bit rate\n"
               "                      of N x 14 + 80 kbps (12 = %1 kbps, 199 = %2 kbps)\n"
               "  --audio-quality N   1 to the device's maximum (6, 7 or 9):\n"
               "%3\n"
               "  --brightness N      %4: 0 leaves the picture, each step lightens\n"
               "                      it by half a hundredth (the window shows +N %)\n"
               "  --colours N         %5: 36 leaves the colours, 0 is grey, 72 makes\n"
               "                      them 2.4 times as strong (saturation N/3 tenths)\n"
               "  --contrast N        %6: 0 leaves the picture, more raises the\n"
               "                      contrast (the window shows +N %)\n"
               "  --volume N          %7: a gain of N/4 dB (a DVD title starts at 60)\n")
        .arg(videoBitrateKbps(12))
        .arg(videoBitrateKbps(199))
        .arg(audioRows.join(u'\n'))
        .arg(range(Slider::Brightness))
        .arg(range(Slider::Colours))
        .arg(range(Slider::Contrast))
        .arg(range(Slider::Volume));
}

} // namespace

QString usageText() {
    QString text =
        QStringLiteral("Usage: vireo-cli COMMAND ...  (vireo-cli COMMAND --help for one)\n\n");
    for (const CommandText& c : kCommands)
        text += QLatin1String(c.text);
    // Each block already ends with a line break, so the one added between blocks makes an empty
    // line.
    return text + u'\n' + sliderScales() + u'\n' + QLatin1String(kCommonOptions);
}

// Finds the entry by exact, case-sensitive comparison: "run" gives a text, "Run" gives nullopt,
// and the caller has to deal with that. For "convert" the result is the usage line, the entry, the
// slider scales and the common options; for "run" the scales are left out.
std::optional<QString> commandHelp(const QString& command) {
    for (const CommandText& c : kCommands) {
        if (command != QLatin1String(c.name))
            continue;
        QString text = QStringLiteral("Usage:\n") + QLatin1String(c.text);
        if (c.sliders)
            text += u'\n' + sliderScales();
        return text + u'\n' + QLatin1String(kCommonOptions);
    }
    return std::nullopt;
}

QString versionText() {
    // The compiler joins the two adjacent literals, so VIREO_VERSION must be defined as a quoted
    // string; a bare number would not compile. Unlike the help texts, this one has no line break
    // at its end.
    return QStringLiteral("vireo-cli " VIREO_VERSION);
}

} // namespace vireo::cli
