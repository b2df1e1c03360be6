#pragma once
// What Vireo and its helper programs agree on: file names in the working directory and the
// values through which the launcher and the encoder front report.

namespace vireo::tools {

// Programs written into the working directory; the scripts call them by these names.
inline constexpr char kLauncher[] = "LauMin.exe";
inline constexpr char kEncoder[] = "mencoder.exe";
inline constexpr char kPlayer[] = "mplayer.exe";
inline constexpr char kScriptShell[] = "mencodersh.exe";
inline constexpr char kCat[] = "cat.exe";
inline constexpr char kTitleLister[] = "vstrip.exe";

// The priority (nice value) the launcher starts an encoding script at: idle, so that the
// machine stays usable; the progress window can raise it afterwards.
inline constexpr int kRunStartNice = 19;

// The encoding script of the running task, and the task list of the run.
inline constexpr char kScriptFileName[] = "temp.sh";
inline constexpr char kListFileName[] = "pocketTaches.txt";

// Logs the scripts append to, and the encoder's two-pass statistics.
inline constexpr char kOutputLog[] = "1.txt";
inline constexpr char kErrorLog[] = "2.txt";
inline constexpr char kTwoPassLog[] = "divx2pass.log";
// Where ffmpeg writes the statistics of a first pass (its prefix, then "-0.log"); the encoder
// front keeps them as kTwoPassLog once the pass has ended well.
inline constexpr char kEnginePassLogPrefix[] = "divx2pass";
inline constexpr char kEnginePassLog[] = "divx2pass-0.log";
// The error reports each ffmpeg of a task writes, the prefix followed by the front's pid.
inline constexpr char kEngineReportPrefix[] = "vireo-engine-";
inline constexpr char kDecoderReportPrefix[] = "vireo-decoder-";
// What an encoding in two halves keeps until they are joined, the prefix followed by the front's
// pid; a run that ends, however it ends, leaves none.
inline constexpr char kHalfFilePrefix[] = "vireo-half-";
// What Vireo read of the running task's source, handed over to the encoder front.
inline constexpr char kSourceFactsFileName[] = "sourcefacts.json";
// A two-pass task's first pass keeps its decoded pictures here for the second, with a note of
// what they were made from; a run that ends, however it ends, leaves neither.
inline constexpr char kPassPicturesFile[] = "vireo-pass-pictures.nut";
inline constexpr char kPassPicturesNoteFile[] = "vireo-pass-pictures.txt";
// How the encoder front begins the one line that says why it could not encode, in "2.txt".
inline constexpr char kEncoderFailurePrefix[] = "Encoding failed: ";
// The line the scripts echo into the logs after each task.
inline constexpr char kTaskSeparatorChar = '+';
inline constexpr int kSeparatorLength = 74;

// The launcher's command forms: run the encoding script, delete a file, or record a step whose
// number is kFinalStep when the task has ended.
inline constexpr char kRunScriptArg[] = "-e";
inline constexpr char kDeleteFileArg[] = "VDub";
inline constexpr char kFinalStep[] = "5";

// The settings key, where the step values and the working directory live.
inline constexpr char kSettingsKey[] = "Software\\Razarora\\Vireo";
// Step state values (strings) written by the launcher.
inline constexpr char kStateValue[] = "Etat";
inline constexpr char kStepValue[] = "NumEtape";
inline constexpr char kStepLabelValue[] = "EtapeEnCours";
inline constexpr char kWorkDirValue[] = "TempRep";

// Progress values (32-bit integers) written by the encoder front, under the root key.
inline constexpr char kProgressKey[] = "";
inline constexpr char kPosValue[] = "MencoderPos";
inline constexpr char kTremValue[] = "MencoderTrem";
inline constexpr char kSizeValue[] = "MencoderSize";
inline constexpr char kSpeedValue[] = "MencoderSpeed";

} // namespace vireo::tools
