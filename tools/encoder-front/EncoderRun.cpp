#include "tools/encoder-front/EncoderRun.h"

#include "platform/WriteAll.h"

#include "tools/encoder-front/ChildProcess.h"
#include "tools/encoder-front/CommandLine.h"
#include "tools/encoder-front/CropReport.h"
#include "tools/encoder-front/EngineReport.h"
#include "tools/encoder-front/FfmpegCommand.h"
#include "tools/encoder-front/FfmpegProgress.h"
#include "tools/encoder-front/PassPictures.h"
#include "tools/encoder-front/ProgressFigures.h"
#include "tools/encoder-front/SourceFacts.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <vector>

namespace vireo::front {

namespace {

const QString kProgressKey = QLatin1String(tools::kProgressKey);
constexpr char kEngine[] = "/usr/bin/ffmpeg";
constexpr char kFontScanner[] = "/usr/bin/fc-scan";
// An output may end this much before the source and still be whole.
constexpr double kDurationTolerance = 0.5;

void writeToOutput(const QByteArray& bytes) {
    // Nobody may read the messages any more; the encoding goes on all the same.
    writeAll(STDOUT_FILENO, bytes.constData(), std::size_t(bytes.size()));
}

// Ends the encoding with one sentence for the log; the files made for it go on the way out.
struct EncodeFailure {
    QString sentence;
};

[[noreturn]] void fail(const QString& sentence) {
    throw EncodeFailure{sentence};
}

// The CPUs this process, and so the engine it starts, may run on: ffmpeg counts the same way.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

long long fileSize(const QByteArray& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 ? info.st_size : -1;
}

// Less room than this left beside an output that could not be written: the disk filled up.
constexpr unsigned long long kFullDiskBytes = 1024 * 1024;

// Whether the folder's disk has less room left than kFullDiskBytes. Root may also fill the
// blocks kept for it.
bool diskFull(const QByteArray& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) != 0)
        return false;
    const unsigned long long blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return blocks * disk.f_frsize < kFullDiskBytes;
}

// Why an output could not be written, when it is one the user can mend at once: ffmpeg's own
// messages go to the log.
std::optional<QString> writeProblem(const QByteArray& output) {
    if (output.isEmpty())
        return std::nullopt;
    const QString name = QString::fromLocal8Bit(output);
    const QByteArray folder = QFile::encodeName(QFileInfo(name).absolutePath());
    if (diskFull(folder))
        return QStringLiteral("The disk is full: \"%1\" could not be written whole.").arg(name);
    if (QFileInfo(name).isDir())
        return QStringLiteral("\"%1\" is a folder: the film cannot be written there.").arg(name);
    if (::access(folder.constData(), W_OK) != 0 && errno == EACCES)
        return QStringLiteral("Cannot write \"%1\": permission denied.").arg(name);
    return std::nullopt;
}

// The four values go in one write, so a poll never sees a new position with an old speed. A
// failure is told once on the error output ("2.txt"); the encoding goes on without progress.
class FiguresWriter {
  public:
    explicit FiguresWriter(ValueStore& store) : m_store(store) {}

    // The figures start from nothing, once, before any other. Written as soon as the engine's
    // processes are started, the write (synced to the disk) goes on while they load instead of
    // before them; a run that fails before then writes them as it ends.
    void writeStart() {
        if (!m_startWritten)
            write(ProgressFigures{0, 0, 0, 0, true});
    }

    void write(const ProgressFigures& figures) {
        using Value = ValueStore::Value;
        std::vector<Value> values;
        if (figures.writePos)
            values.push_back(Value::integer(QLatin1String(tools::kPosValue), figures.pos));
        values.push_back(Value::integer(QLatin1String(tools::kTremValue), figures.trem));
        values.push_back(Value::integer(QLatin1String(tools::kSizeValue), figures.size));
        values.push_back(Value::integer(QLatin1String(tools::kSpeedValue), figures.speed));
        m_startWritten = true;
        const ValueStore::WriteResult written = m_store.writeValues(kProgressKey, values);
        if (!written.ok && !m_failureTold) {
            m_failureTold = true;
            std::fprintf(stderr, "Cannot write the progress values: %s\n",
                         written.error.toLocal8Bit().constData());
        }
    }

  private:
    ValueStore& m_store;
    bool m_startWritten = false;
    bool m_failureTold = false;
};

// Files made for one run, removed when it ends however it ends (but a signal: the next run of
// the same kind makes them again under the same names).
class Scratch {
  public:
    ~Scratch() {
        for (const QString& path : m_paths)
            QFileInfo(path).isDir() ? (void)QDir(path).removeRecursively()
                                    : (void)QFile::remove(path);
    }
    QByteArray add(const QString& path) {
        m_paths << path;
        return QFile::encodeName(path);
    }

  private:
    QStringList m_paths;
};

constexpr char kFallbackCodePage[] = "CP1252";

bool isUtf8File(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return true; // the conversion will say it cannot read it
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.read(4 << 20)); // decoding happens on conversion
    return !utf8.hasError();
}

bool looksLikeMicroDvd(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (int i = 0; i < 20 && !file.atEnd(); ++i) {
        QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        if (!line.isEmpty())
            return line.startsWith('{');
    }
    return false;
}

// Runs a helper program to its end; its standard output, or nothing when it failed.
std::optional<QByteArray> runToEnd(const QByteArray& program, const QByteArrayList& args) {
    ChildProcess child;
    if (!child.start(program, args, ChildProcess::kNoInput))
        return std::nullopt;
    QByteArray output;
    char buffer[16384];
    for (long count; (count = child.readOutput(buffer, sizeof buffer)) > 0;)
        output.append(buffer, count);
    const int status = child.wait();
    if (receivedSignal())
        endLikeChild(status);
    return status == 0 ? std::optional(output) : std::nullopt;
}

// The family a subtitle filter names the font by; only plain names, which need no quoting.
QByteArray fontFamilyOf(const QByteArray& fontFile) {
    const auto family =
        runToEnd(kFontScanner, {"--format", "%{family[0]}", fontFile}).value_or(QByteArray());
    const bool plain = std::all_of(family.begin(), family.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == ' ' || c == '-' || c == '_' || c == '.';
    });
    return plain ? family.trimmed() : QByteArray();
}

// Subtitles in ASS under a plain name, and the chosen font in a folder of its own.
void prepareSubtitles(const EncoderJob& job, const SourceFacts* facts, JobFiles& files,
                      Scratch& scratch) {
    const SubtitleFile& subtitles = *job.subtitles;
    if (!QFileInfo(QString::fromLocal8Bit(subtitles.path)).isFile())
        fail(QStringLiteral("The subtitle file \"%1\" cannot be found.")
                 .arg(QString::fromLocal8Bit(subtitles.path)));
    if (::access(subtitles.path.constData(), R_OK) != 0 && errno == EACCES)
        fail(QStringLiteral("Cannot read the subtitle file \"%1\": permission denied.")
                 .arg(QString::fromLocal8Bit(subtitles.path)));
    const QString pid = QString::number(::getpid());
    files.subtitles = scratch.add(QStringLiteral("vireo-subtitles-%1.ass").arg(pid));
    const double fps = facts ? facts->realFps() : 25;
    SubtitleFile read = subtitles;
    if (read.codePage.isEmpty() && !isUtf8File(read.path)) {
        // No code page was given and the text is not UTF-8: most such files are Western.
        read.codePage = kFallbackCodePage;
        std::fprintf(stderr, "No code page was given for the subtitle file; it is read as %s.\n",
                     kFallbackCodePage);
    }
    if (!runToEnd(kEngine, subtitleConversionArguments(read, fps, looksLikeMicroDvd(read.path),
                                                      files.subtitles)))
        fail(QStringLiteral("The subtitle file \"%1\" cannot be read in the code page %2.")
                 .arg(QString::fromLocal8Bit(read.path),
                      read.codePage.isEmpty() ? QStringLiteral("UTF-8")
                                              : QString::fromLatin1(read.codePage)));
    const QFileInfo font(QString::fromLocal8Bit(subtitles.fontFile));
    if (subtitles.fontFile.isEmpty() || !font.isFile())
        return; // the system's default font
    const QString folder = QStringLiteral("vireo-fonts-%1").arg(pid);
    files.fontsFolder = scratch.add(folder);
    QDir().mkpath(folder);
    QFile::link(font.absoluteFilePath(), folder + QLatin1Char('/') + font.fileName());
    files.fontFamily = fontFamilyOf(subtitles.fontFile);
}

// The second pass reads the statistics where ffmpeg looks for them.
void preparePasses(const EncoderJob& job, JobFiles& files, Scratch& scratch) {
    files.passLog = tools::kEnginePassLogPrefix;
    if (job.pass != 2)
        return;
    const QString engineLog = QLatin1String(tools::kEnginePassLog);
    QFile::remove(engineLog);
    if (!QFile::copy(QLatin1String(tools::kTwoPassLog), engineLog))
        fail(QStringLiteral("The statistics of the first pass (%1) are missing; encode the "
                            "first pass again.")
                 .arg(QLatin1String(tools::kTwoPassLog)));
    scratch.add(engineLog);
}

void keepFirstPassLog() {
    const QString engineLog = QLatin1String(tools::kEnginePassLog);
    QFile::remove(QLatin1String(tools::kTwoPassLog));
    QFile::rename(engineLog, QLatin1String(tools::kTwoPassLog));
}

// A two-pass encoding decodes its source once: the first pass keeps what its decoding process
// made, the second encodes from that (PassPictures). What the first pass kept goes when it
// fails, and after the second pass however that ends.
class PassPictures {
  public:
    // Changes the command of a pass to keep, or to read, the decoded pictures where it can.
    PassPictures(const EncoderJob& job, const SourceFacts* facts, const JobFiles& files,
                 int cores, FfmpegCommand& command)
        : m_pass(job.pass) {
        if (job.pass == 1) {
            forgetPassPictures(); // an earlier task's
            if (!facts || !command.twoProcesses)
                return;
            // The second pass's decoding, with the sound it will encode.
            EncoderJob second = job;
            second.pass = 2;
            if (second.audio == AudioCodec::Copy)
                second.audio = AudioCodec::Mp3;
            const FfmpegCommand secondCommand = ffmpegCommand(second, facts, files, cores);
            if (!secondCommand.twoProcesses ||
                !roomForPassPictures(secondCommand.decodedBytes * kMargin))
                return;
            m_note = passPicturesNote(secondCommand.twoProcesses->decoder, job, files);
            if (m_note.isEmpty())
                return;
            command.twoProcesses->decoder =
                decoderKeepingPictures(secondCommand.twoProcesses->decoder);
        } else if (job.pass == 2 && command.twoProcesses &&
                   passPicturesMatch(
                       passPicturesNote(command.twoProcesses->decoder, job, files))) {
            command.arguments = encoderReadingPictures(command.twoProcesses->encoder);
            command.twoProcesses.reset();
        }
    }
    ~PassPictures() {
        if (m_pass == 2 || (m_pass == 1 && !m_noted && !m_note.isEmpty()))
            forgetPassPictures();
    }
    // The first pass ended well: what it kept is noted for the second.
    void passEnded() {
        if (m_pass != 1 || m_note.isEmpty())
            return;
        notePassPictures(m_note);
        m_noted = true;
    }

  private:
    // Room for a little more than the estimate: a frame rate the source's header understates.
    static constexpr double kMargin = 1.25;
    int m_pass;
    QByteArray m_note; // what the first pass keeps, when it keeps its pictures
    bool m_noted = false;
};

struct EngineResult {
    int status = 0;
    ProgressReport last;
    double seconds = 0;
};

// The error reports of the engine's processes (the encoders' first: when both sides fail, the
// decoder usually only saw its pipe close).
struct EngineReports {
    QByteArray encoder;
    QByteArray decoder;
    // An encoding in halves: each half's encoder and decoder, the sound's, the join's.
    QByteArray halfEncoders[2];
    QByteArray halfDecoders[2];
    QByteArray sound;
    QByteArray join;

    explicit EngineReports(Scratch& scratch) {
        const QString pid = QString::number(::getpid());
        const auto name = [&](const char* prefix, const char* part) {
            return scratch.add(QLatin1String(prefix) + pid + QLatin1String(part) +
                               QStringLiteral(".txt"));
        };
        encoder = name(tools::kEngineReportPrefix, "");
        decoder = name(tools::kDecoderReportPrefix, "");
        halfEncoders[0] = name(tools::kEngineReportPrefix, "-1");
        halfEncoders[1] = name(tools::kEngineReportPrefix, "-2");
        halfDecoders[0] = name(tools::kDecoderReportPrefix, "-1");
        halfDecoders[1] = name(tools::kDecoderReportPrefix, "-2");
        sound = name(tools::kEngineReportPrefix, "-sound");
        join = name(tools::kEngineReportPrefix, "-join");
    }
    // The encoders' first, then the decoders'.
    std::vector<QByteArray> all() const {
        return {encoder, join, halfEncoders[0], halfEncoders[1], sound,
                decoder, halfDecoders[0], halfDecoders[1]};
    }
    QString reason() const {
        for (const QByteArray& path : all()) {
            QFile report(QString::fromLocal8Bit(path));
            if (report.open(QIODevice::ReadOnly))
                if (QString found = engineReason(report.read(1 << 16)); !found.isEmpty())
                    return found;
        }
        return {};
    }
    // Named after this process, they would never be written over again.
    void removeAll() const {
        for (const QByteArray& path : all())
            ::unlink(path.constData());
    }
};

// How far the encoding is: by frames when their number is known, else by time.
double fractionDone(const ProgressReport& report, const FfmpegCommand& command) {
    if (command.expectedFrames > 0)
        return std::clamp(double(report.frames) / command.expectedFrames, 0.0, 1.0);
    if (command.expectedSeconds > 0)
        return std::clamp(report.outSeconds / command.expectedSeconds, 0.0, 1.0);
    return 0; // a pipe: nothing to measure against
}

// A command line as a shell would take it, for the log of someone who runs it again by hand.
QByteArray shellLine(const QByteArrayList& args) {
    QByteArrayList quoted{kEngine};
    for (const QByteArray& arg : args) {
        const bool plain = !arg.isEmpty() && std::all_of(arg.begin(), arg.end(), [](char c) {
            return std::isalnum((unsigned char)c) || std::strchr("-_./:=,+@%", c);
        });
        quoted << (plain ? arg : "'" + QByteArray(arg).replace("'", "'\\''") + "'");
    }
    return quoted.join(' ');
}

// With VIREO_ENGINE_LOG set, the ffmpeg command lines go to the log as "Engine: ...", so that
// the engine can be timed alone on the same job.
void logEngine(const FfmpegCommand& command) {
    if (qEnvironmentVariableIsEmpty("VIREO_ENGINE_LOG"))
        return;
    const QByteArray line = command.twoProcesses
                                ? shellLine(command.twoProcesses->decoder) + " | " +
                                      shellLine(command.twoProcesses->encoder)
                                : shellLine(command.arguments);
    std::fprintf(stderr, "Engine: %s\n", line.constData());
    std::fflush(stderr);
}

// With VIREO_ENGINE_LOG set, also how long the engine's processes ran, from the first one's
// start to the last one's end, and the CPU they took: what is left of a task's time is Vireo's
// own, measured in the same run as its engine.
void logEngineTime(double seconds) {
    if (qEnvironmentVariableIsEmpty("VIREO_ENGINE_LOG"))
        return;
    struct rusage engines {};
    ::getrusage(RUSAGE_CHILDREN, &engines);
    const auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    std::fprintf(stderr, "Engine time: %.3f s, CPU %.3f s\n", seconds,
                 secondsOf(engines.ru_utime) + secondsOf(engines.ru_stime));
    std::fflush(stderr);
}

// The list of the halves the join reads, in the concat demuxer's words.
QByteArray halfList(const JobFiles& files) {
    return "file '" + files.halfPictures[0] + "'\nfile '" + files.halfPictures[1] + "'\n";
}

// An encoding in halves, line by line as the front runs it: the join started first and left
// running (" &"), waiting for its list in a named pipe; what runs at once (" & " between the
// pipelines); the list handed over; the join waited for.
void logHalves(const Halves& halves, const JobFiles& files) {
    if (qEnvironmentVariableIsEmpty("VIREO_ENGINE_LOG"))
        return;
    QByteArrayList atOnce;
    for (const TwoProcesses& half : halves.pictures)
        atOnce << shellLine(half.decoder) + " | " + shellLine(half.encoder);
    if (!halves.sound.isEmpty())
        atOnce << shellLine(halves.sound);
    const char* list = files.halfList.constData();
    std::fprintf(stderr, "Engine: rm -f %s && mkfifo %s\n", list, list);
    std::fprintf(stderr, "Engine: %s &\n", shellLine(halves.join).constData());
    std::fprintf(stderr, "Engine: %s\n", atOnce.join(" & ").constData());
    std::fprintf(stderr, "Engine: printf '%%s\\n' \"file '%s'\" \"file '%s'\" > %s\n",
                 files.halfPictures[0].constData(), files.halfPictures[1].constData(), list);
    std::fprintf(stderr, "Engine: wait\n");
    std::fflush(stderr);
}

// The decoding process of a two-process encoding, its pictures going into a pipe whose other
// end the encoder reads.
class Decoder {
  public:
    // Gives the descriptor the encoder reads from, or -1 when the decoder cannot start.
    int start(const QByteArrayList& args, const QByteArray& report) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        // A larger pipe lets the decoder run a few pictures ahead of the encoder.
        ::fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
        const bool started = m_process.start(kEngine, args, ChildProcess::kNoInput, fds[1],
                                             {engineReportEnvironment(report)});
        ::close(fds[1]); // the encoder sees the end of the pictures when the decoder is gone
        if (!started) {
            ::close(fds[0]);
            return -1;
        }
        m_running = true;
        return fds[0];
    }
    // Its wait status once it ended; a decoder that outlives a stopped encoder is ended.
    int finish() {
        if (!m_running)
            return 0;
        if (receivedSignal())
            m_process.kill();
        m_running = false;
        return m_process.wait();
    }

  private:
    static constexpr int kPipeBytes = 1 << 20;
    ChildProcess m_process;
    bool m_running = false;
};

EngineResult runEngine(const FfmpegCommand& command, const QByteArray& output,
                       const EngineReports& reports, FiguresWriter& writer) {
    logEngine(command);
    Decoder decoder;
    ChildProcess engine;
    const QByteArrayList environment{engineReportEnvironment(reports.encoder)};
    bool started = false;
    if (command.twoProcesses) {
        const int pictures = decoder.start(command.twoProcesses->decoder, reports.decoder);
        started = pictures >= 0 && engine.start(kEngine, command.twoProcesses->encoder, pictures,
                                                ChildProcess::kOutputPipe, environment);
        if (pictures >= 0)
            ::close(pictures);
    } else {
        started = engine.start(kEngine, command.arguments, ChildProcess::kSharedInput,
                               ChildProcess::kOutputPipe, environment);
    }
    if (!started) {
        decoder.finish();
        fail(QStringLiteral("Cannot run %1.").arg(QLatin1String(kEngine)));
    }
    writer.writeStart();
    FfmpegProgressReader reader;
    ProgressTracker tracker;
    QElapsedTimer clock;
    clock.start();
    EngineResult result;
    char buffer[16384];
    for (long count; (count = engine.readOutput(buffer, sizeof buffer)) > 0;) {
        for (const ProgressReport& report : reader.feed(QByteArrayView(buffer, count))) {
            result.last = report;
            const double fraction = fractionDone(report, command);
            const long long written = std::max(report.bytes, fileSize(output));
            if (const auto figures = tracker.update(fraction, double(clock.nsecsElapsed()) / 1e9,
                                                    report.frames, std::max(0LL, written)))
                writer.write(*figures);
        }
    }
    result.status = engine.wait();
    // A decoder that failed (a source it could not read to its end) fails the encoding too.
    const int decoderStatus = decoder.finish();
    if (result.status == 0 && decoderStatus != 0)
        result.status = decoderStatus;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (receivedSignal()) {
        reports.removeAll();
        endLikeChild(result.status);
    }
    return result;
}

// The stream copy that joins the halves. It starts with them, so that it has loaded its
// libraries (some 90 ms) by the time they end, and waits for the list of the halves, which goes
// through a named pipe once they are whole; where the working folder takes no named pipe, the
// list is a file and the join starts after the halves.
class Join {
  public:
    Join(const QByteArrayList& args, const JobFiles& files, const QByteArray& report)
        : m_args(args), m_list(files.halfList), m_text(halfList(files)), m_report(report) {}

    void startEarly() {
        ::unlink(m_list.constData());
        if (::mkfifo(m_list.constData(), 0600) != 0)
            return;
        m_early = start();
        if (!m_early) // the list then goes into a plain file, which nobody would wait to read
            ::unlink(m_list.constData());
    }
    // After the halves ended well: hands over the list, reads the join's progress to its end,
    // and gives its wait status.
    int finish(ProgressReport& last) {
        if (!m_early && (!writeList() || !start()))
            fail(QStringLiteral("Cannot run %1.").arg(QLatin1String(kEngine)));
        if (m_early && !handOverList()) {
            abandon();
            return W_EXITCODE(1, 0);
        }
        FfmpegProgressReader reader;
        char buffer[4096];
        for (long count; (count = m_process.readOutput(buffer, sizeof buffer)) > 0;)
            for (const ProgressReport& report : reader.feed(QByteArrayView(buffer, count)))
                last = report;
        return m_process.wait();
    }
    // The halves failed or were stopped: a join waiting for its list is ended.
    void abandon() {
        if (m_process.pid() <= 0)
            return;
        m_process.kill();
        m_process.wait();
    }

  private:
    // Long enough for a join still starting when the halves end (a film of a minute or two
    // takes seconds).
    static constexpr int kListWaitMs = 10000;

    bool start() {
        return m_process.start(kEngine, m_args, ChildProcess::kNoInput, ChildProcess::kOutputPipe,
                               {engineReportEnvironment(m_report)});
    }
    bool writeList() {
        QFile list(QString::fromLocal8Bit(m_list));
        return list.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               list.write(m_text) == m_text.size();
    }
    // The join opens the pipe as it starts: until then there is no one to write to.
    bool handOverList() {
        int fd = -1;
        for (int waited = 0; waited <= kListWaitMs && !receivedSignal(); waited += 10) {
            fd = ::open(m_list.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 || errno != ENXIO)
                break;
            ::usleep(10000);
        }
        if (fd < 0)
            return false;
        const bool written = writeAll(fd, m_text.constData(), std::size_t(m_text.size()));
        ::close(fd);
        return written;
    }

    QByteArrayList m_args;
    QByteArray m_list;
    QByteArray m_text;
    QByteArray m_report;
    ChildProcess m_process;
    bool m_early = false;
};

// Reads both halves' progress to their ends: the pictures both have encoded, the bytes both and
// the sound have written.
void followHalves(ChildProcess (&encoders)[2], const FfmpegCommand& command,
                  const QByteArray& soundFile, const QElapsedTimer& clock,
                  FiguresWriter& writer) {
    FfmpegProgressReader readers[2];
    ProgressReport latest[2];
    ProgressTracker tracker;
    ChildProcess* const outputs[] = {&encoders[0], &encoders[1]};
    char buffer[16384];
    int which = -1;
    for (long count;
         (count = ChildProcess::readAnyOutput(outputs, buffer, sizeof buffer, which)) >= 0 &&
         which >= 0;) {
        for (const ProgressReport& report : readers[which].feed(QByteArrayView(buffer, count))) {
            latest[which] = report;
            ProgressReport both;
            both.frames = latest[0].frames + latest[1].frames;
            both.outSeconds = latest[0].outSeconds + latest[1].outSeconds;
            const long long written =
                latest[0].bytes + latest[1].bytes + std::max(0LL, fileSize(soundFile));
            if (const auto figures = tracker.update(fractionDone(both, command),
                                                    double(clock.nsecsElapsed()) / 1e9,
                                                    both.frames, written))
                writer.write(*figures);
        }
    }
}

// Runs both halves and the sound at once, then the join. Progress counts the pictures both halves
// have encoded; what the join wrote is the result.
EngineResult runHalves(const FfmpegCommand& command, const JobFiles& files,
                       const EngineReports& reports, FiguresWriter& writer) {
    const Halves& halves = *command.halves;
    logHalves(halves, files);
    Join join(halves.join, files, reports.join);
    Decoder decoders[2];
    ChildProcess encoders[2];
    ChildProcess sound;
    bool started = true;
    for (int half = 0; half < 2 && started; ++half) {
        const int pictures =
            decoders[half].start(halves.pictures[half].decoder, reports.halfDecoders[half]);
        started = pictures >= 0 &&
                  encoders[half].start(kEngine, halves.pictures[half].encoder, pictures,
                                       ChildProcess::kOutputPipe,
                                       {engineReportEnvironment(reports.halfEncoders[half])});
        if (pictures >= 0)
            ::close(pictures);
    }
    if (started && !halves.sound.isEmpty())
        started = sound.start(kEngine, halves.sound, ChildProcess::kNoInput,
                              ChildProcess::kOutputPipe, {engineReportEnvironment(reports.sound)});
    if (started) {
        join.startEarly();
        writer.writeStart();
    }
    QElapsedTimer clock;
    clock.start();
    EngineResult result;
    if (started)
        followHalves(encoders, command, files.halfSound, clock, writer);
    if (!started) // a half that did start would otherwise run to its end for nothing
        for (ChildProcess& encoder : encoders)
            if (encoder.pid() > 0)
                encoder.kill();
    // The first failure is the encoding's.
    const auto firstFailure = [&result](int status) {
        if (result.status == 0)
            result.status = status;
    };
    for (int half = 0; half < 2; ++half) {
        if (encoders[half].pid() > 0)
            firstFailure(encoders[half].wait());
        firstFailure(decoders[half].finish());
    }
    if (sound.pid() > 0) {
        if (receivedSignal() || !started)
            sound.kill();
        firstFailure(sound.wait());
    }
    if (!started && !receivedSignal())
        fail(QStringLiteral("Cannot run %1.").arg(QLatin1String(kEngine)));
    if (result.status == 0 && !receivedSignal())
        result.status = join.finish(result.last);
    else
        join.abandon();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (receivedSignal()) {
        reports.removeAll();
        for (const QByteArray& path : {files.halfPictures[0], files.halfPictures[1],
                                       files.halfSound, files.halfList})
            ::unlink(path.constData());
        endLikeChild(result.status);
    }
    return result;
}

QString seconds(double value) {
    return QString::number(value, 'f', 1);
}

// An ffmpeg that ended well can still have written too little: a damaged source often decodes
// to a few frames. That is a failure, and the file stays for a look.
void checkOutput(const EncoderJob& job, const EngineResult& result, double expectedSeconds) {
    const QString name = QString::fromLocal8Bit(job.output);
    if (job.output.isEmpty())
        return;
    if (fileSize(job.output) <= 0)
        fail(QStringLiteral("Nothing was written to \"%1\".").arg(name));
    if (result.last.frames <= 0 && job.video != VideoCodec::Copy)
        fail(QStringLiteral("No picture could be decoded from \"%1\"; \"%2\" holds no video.")
                 .arg(QString::fromLocal8Bit(job.input), name));
    if (expectedSeconds > 0 && result.last.outSeconds + kDurationTolerance < expectedSeconds)
        fail(QStringLiteral("\"%1\" came out short: %2 s of the %3 s expected; the source may be "
                            "damaged or cut short.")
                 .arg(name, seconds(result.last.outSeconds), seconds(expectedSeconds)));
}

} // namespace

namespace {

void encode(const QByteArrayList& args, FiguresWriter& figuresWriter) {
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.job)
        fail(parsed.error);
    const EncoderJob& job = *parsed.job;

    std::optional<SourceFacts> facts;
    if (job.input != "-") {
        ProbedSource probed = probeSource(job.input);
        if (!probed.facts)
            fail(probed.error);
        facts = std::move(probed.facts);
    }

    Scratch scratch;
    JobFiles files;
    if (job.subtitles && job.video != VideoCodec::Copy)
        prepareSubtitles(job, facts ? &*facts : nullptr, files, scratch);
    if (job.has(VideoFilter::Kind::CropDetect))
        files.cropReport =
            scratch.add(QStringLiteral("vireo-crop-%1.txt").arg(QString::number(::getpid())));
    preparePasses(job, files, scratch);
    const QString halfName = QLatin1String(tools::kHalfFilePrefix) + QString::number(::getpid());
    files.halfPictures[0] = scratch.add(halfName + QStringLiteral("-1.nut"));
    files.halfPictures[1] = scratch.add(halfName + QStringLiteral("-2.nut"));
    files.halfSound = scratch.add(halfName + QStringLiteral("-sound.nut"));
    files.halfList = scratch.add(halfName + QStringLiteral("-list.txt"));

    const int cores = usableCores();
    FfmpegCommand command = ffmpegCommand(job, facts ? &*facts : nullptr, files, cores);
    if (!command.error.isEmpty())
        fail(command.error);
    PassPictures passPictures(job, facts ? &*facts : nullptr, files, cores, command);
    const EngineReports reports(scratch);
    QElapsedTimer engineClock;
    engineClock.start();
    const EngineResult result = command.halves
                                    ? runHalves(command, files, reports, figuresWriter)
                                    : runEngine(command, job.output, reports, figuresWriter);
    logEngineTime(double(engineClock.nsecsElapsed()) / 1e9);
    if (result.status != 0)
        if (const std::optional<QString> problem = writeProblem(job.output))
            fail(*problem);
    if (result.status != 0) {
        const QString source = QString::fromLocal8Bit(job.input);
        const QString reason = reports.reason();
        fail(reason.isEmpty()
                 ? QStringLiteral("FFmpeg could not encode \"%1\"; its messages are in the log.")
                       .arg(source)
                 : QStringLiteral("FFmpeg could not encode \"%1\" (%2); its messages are in the "
                                  "log.")
                       .arg(source, reason));
    }
    if (job.pass == 1) {
        // ffmpeg ends well also when its statistics could not be written whole ("loss of
        // information possible"), and the second pass then fails without saying why.
        if (diskFull("."))
            fail(QStringLiteral("The disk of the working folder %1 is full: the statistics of "
                                "the first pass could not be written whole.")
                     .arg(QDir::currentPath()));
        keepFirstPassLog();
        passPictures.passEnded();
    }

    if (!files.cropReport.isEmpty()) {
        QFile report(QString::fromLocal8Bit(files.cropReport));
        writeToOutput(cropLines(report.open(QIODevice::ReadOnly) ? report.readAll()
                                                                 : QByteArray()));
    }
    checkOutput(job, result, command.expectedSeconds);
    const double speed = result.seconds > 0 ? double(result.last.frames) / result.seconds : 0;
    writeToOutput(QStringLiteral("Video stream: %1 frames, %2 s, %3 bytes written, %4 fps.\n")
                      .arg(result.last.frames)
                      .arg(QString::number(result.last.outSeconds, 'f', 2))
                      .arg(std::max(0LL, fileSize(job.output)))
                      .arg(QString::number(speed, 'f', 0))
                      .toLocal8Bit());
}

} // namespace

void runEncoder(const QByteArrayList& args, ValueStore& store) {
    FiguresWriter figuresWriter(store);
    int status = 0;
    try {
        encode(args, figuresWriter);
    } catch (const EncodeFailure& failure) {
        figuresWriter.writeStart();
        std::fprintf(stderr, "%s%s\n", tools::kEncoderFailurePrefix,
                     failure.sentence.toLocal8Bit().constData());
        status = 1;
    }
    std::fflush(stderr);
    std::fflush(stdout);
    ::_exit(status);
}

} // namespace vireo::front
