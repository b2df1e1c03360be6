#include "cli/AddCommand.h"
#include "cli/CommandLine.h"
#include "cli/DevicesCommand.h"
#include "cli/OptionsCommand.h"
#include "cli/ProbeCommand.h"
#include "cli/RunCommand.h"
#include "cli/StoreCommand.h"

#include "task/SourceProbe.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const char kUsage[] =
    "Usage: vireo-cli COMMAND ...\n"
    "\n"
    "  options RECORD [--device NAME] [--orientation Normal|Droite|Gauche] [--switch KEY ...]\n"
    "                 [--fps TEXT] [--font PATH] [--codepage CP] [--subsize S]\n"
    "      Prints the encoder options of a task record (Params=, Pass1=, Pass2=, FourCC=,\n"
    "      Output=). Every switch starts off; the device defaults to PDA.\n"
    "  script RECORD [the same options] [--preview]\n"
    "      Prints the lines of the encoding script the task would get.\n"
    "  run LIST.vireo [--device NAME] [--orientation O] [--settings FILE.vrx] [--switch KEY ...]\n"
    "                 [--no-switch KEY ...] [--fps TEXT]\n"
    "      Encodes a task list. The switches start as Vireo has them after start-up, then the\n"
    "      settings file applies, then the flags. Ctrl-C stops. Exit 0 when every output exists.\n"
    "  resume [the same options]\n"
    "      Encodes what an interrupted run left in the working directory's task list.\n"
    "  add SOURCE... [-o OUTPUT] [--list FILE.vireo] [--device NAME] [--settings FILE.vrx]\n"
    "                [--video-quality N] [--audio-quality N] [--audio-stream N]\n"
    "                [--subtitles auto|none|FILE] [--dvd-subtitle N] [--crop W:H:X:Y]\n"
    "                [--cut START:LENGTH] [--brightness N] [--colours N] [--contrast N] [--volume "
    "N]\n"
    "      Analyses the sources as the file dialog does (the first is probed; a file named\n"
    "      *.vob is a DVD title) and appends one task per source to the list file (default\n"
    "      Vireo_tasks.vireo in the current folder). The sliders start at the device's presets,\n"
    "      then the settings file, then the analysis, then the flags. -o names the output of\n"
    "      one source, or the folder of several (a folder given takes the proposed names).\n"
    "      --subtitles auto (the default) uses a subtitle file found beside the source.\n"
    "      --audio-stream and --dvd-subtitle count the offered lines from 1. Like run, add\n"
    "      does not start while another Vireo runs (it uses the working directory).\n"
    "      Exit 1 when the task is refused (no output, not enough free space, a path a task\n"
    "      record cannot hold) or the source cannot be analysed.\n"
    "  convert SOURCE... [the options of add but --list] [--orientation O] [--switch KEY ...]\n"
    "                [--no-switch KEY ...] [--fps TEXT]\n"
    "      Builds the same task and encodes it at once, as run does; the switch flags apply\n"
    "      after the analysis. Exit 0 when every output exists.\n"
    "  probe FILE\n"
    "      Prints what the media probe reads from FILE, one field of its record a line as\n"
    "      name=value in the record's order: yes/no fields as true/false, FPS with a full stop.\n"
    "      Exit 1 when dsMediaVideoMajorType is FILE NOT FOUND or ERROR (not a file, unreadable).\n"
    "  devices\n"
    "      Lists every device name --device accepts (without regard to case), with its maximum\n"
    "      size, the video and audio quality it starts from, whether it turns (--orientation)\n"
    "      and whether its output is re-muxed into NAME_.avi.\n"
    "  store get KEY NAME | set KEY NAME VALUE [--dword] | delete KEY [NAME] | dump [KEY]\n"
    "      Reads and writes Vireo's value store; KEY is a path like Software\\Razarora\\Vireo.\n"
    "\n"
    "KEY: 2pass Deinterlace VHQ DirectAudioStreamCopy DirectVideoStreamCopy NoAudio Framerate\n"
    "     IVTC BFrames XviD volnorm live\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    vireo::quietMediaLibraryNotes();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("help")) {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? vireo::cli::kUsageError : 0;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("options"))
        return vireo::cli::runOptionsCommand(args);
    if (command == QLatin1String("script"))
        return vireo::cli::runScriptCommand(args);
    if (command == QLatin1String("run"))
        return vireo::cli::runRunCommand(args);
    if (command == QLatin1String("resume"))
        return vireo::cli::runResumeCommand(args);
    if (command == QLatin1String("add"))
        return vireo::cli::runAddCommand(args);
    if (command == QLatin1String("convert"))
        return vireo::cli::runConvertCommand(args);
    if (command == QLatin1String("probe"))
        return vireo::cli::runProbeCommand(args);
    if (command == QLatin1String("devices"))
        return vireo::cli::runDevicesCommand(args);
    if (command == QLatin1String("store"))
        return vireo::cli::runStoreCommand(args);
    std::fputs(kUsage, stderr);
    return vireo::cli::printError(QStringLiteral("unknown command: ") + command);
}
