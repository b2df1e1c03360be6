#pragma once
// What `vireo-cli add` and `convert` share: their arguments, and the next task built from them as
// the windows would build it (choose the sources, perhaps the output, then the clicks the flags
// stand for).

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vireo {
class NextTask;
struct AddOutcome;
} // namespace vireo

namespace vireo::cli {

class RunSession;

struct NewTaskOptions {
    QStringList sources; // absolute paths, in the order given
    std::optional<QString> output;
    std::optional<QString> list;
    std::optional<int> videoQuality, audioQuality, brightness, colours, contrast, volume;
    std::optional<int> audioStream; // the chooser's line, from 1
    std::optional<int> dvdSubtitle; // the chooser's subtitle line, from 1
    enum class Subtitles { Auto, None, File } subtitles = Subtitles::Auto;
    QString subtitleFile;
    std::optional<std::array<int, 4>> crop; // width, height, left, top
    std::optional<std::pair<int, int>> cut; // start, length in seconds
};

// Takes the options of `add` (relative paths made absolute against the current folder). Errors
// go to cl.
NewTaskOptions takeNewTaskOptions(CommandLine& cl);
// The positional arguments, once every option is taken: the sources.
void takeSources(CommandLine& cl, NewTaskOptions& options);

// Probes every source before anything else: prints one sentence for each that cannot be
// converted (missing, a folder, unreadable, no video) and gives false when there is one.
bool sourcesUsable(const NewTaskOptions& options);

// Chooses the sources and the output and applies the flags (and, with switchFlags, the
// session's switch flags after them), then checks the outputs. Prints what went wrong and gives
// the exit status when the task cannot be built; nothing when it can.
std::optional<int> buildNextTask(RunSession& session, NextTask& task, const NewTaskOptions& options,
                                 bool switchFlags);

// What the next task will replace or delete of the files there are: one warning each, said
// once the task is queued (not before a refusal).
QStringList replacedFiles(const NextTask& task);

// Prints why an add was refused and gives 1, or prints the warnings and gives 0 when the task
// was added.
int reportAddOutcome(const AddOutcome& outcome, const QStringList& warnings = {});

} // namespace vireo::cli
