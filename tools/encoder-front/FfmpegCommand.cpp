#include "tools/encoder-front/FfmpegCommand.h"

#include "vocabulary/AviAudio.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vireo::front {

namespace {

using Kind = VideoFilter::Kind;

// MEncoder's key frame interval: a player can seek every ten seconds or so.
constexpr char kKeyFrameInterval[] = "250";
// The MP3 encoder's sample rates; anything else is resampled to the nearest above or 48000.
constexpr int kMp3Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Seconds before a cut's start where the quick jump lands.
constexpr double kSeekMargin = 5;
// DVD stream ids: subpictures from 0x20.
constexpr int kFirstSubpictureId = 0x20;

QByteArray num(double value) {
    return QByteArray::number(value, 'g', 10);
}

double valueAt(const VideoFilter& filter, std::size_t i, double fallback) {
    return i < filter.values.size() ? filter.values[i] : fallback;
}

// MEncoder's scale sizes below 1 keep the source's or follow its shape.
QByteArray scaleSize(double value, const char* source) {
    if (value >= 1)
        return num(std::round(value));
    return value <= -2 ? QByteArray("-2") : QByteArray(source);
}

// The picture's sides after the filter, from those it takes (0 when not known).
void pictureSizeAfter(const VideoFilter& filter, double& w, double& h) {
    if (filter.kind == Kind::Crop && valueAt(filter, 0, 0) > 0 && valueAt(filter, 1, 0) > 0) {
        w = filter.values[0];
        h = filter.values[1];
    } else if (filter.kind == Kind::Scale) {
        // Below 1 the source's side is kept; -2 and below follow the other side's change.
        const double sw = valueAt(filter, 0, 0), sh = valueAt(filter, 1, 0);
        const double nw = sw >= 1 ? sw : sw <= -2 && sh >= 1 && h > 0 ? w * sh / h : w;
        const double nh = sh >= 1 ? sh : sh <= -2 && sw >= 1 && w > 0 ? h * sw / w : h;
        w = nw;
        h = nh;
    } else if (filter.kind == Kind::Expand) {
        w = std::max(w, valueAt(filter, 0, 0));
        h = std::max(h, valueAt(filter, 1, 0));
    }
}

constexpr char kPlanarYuv[] =
    "yuv420p|yuvj420p|yuv422p|yuvj422p|yuv444p|yuvj444p|yuv411p|yuv410p|yuv440p|yuvj440p|"
    "yuv420p10le|yuv422p10le|yuv444p10le|yuv420p12le|yuv422p12le|yuv444p12le";

// evenPicture: the picture the filter takes is known to be of even width and height.
QByteArray filterText(const VideoFilter& filter, bool sharpScaler, bool evenPicture) {
    switch (filter.kind) {
    case Kind::Deinterlace:
        return "yadif=mode=send_frame:parity=auto:deint=all";
    case Kind::InverseTelecine:
        return "fieldmatch,decimate";
    case Kind::Crop: {
        QByteArray text = "crop=" + num(filter.values[0]) + ':' + num(filter.values[1]);
        if (filter.values.size() >= 4 && filter.values[2] >= 0 && filter.values[3] >= 0)
            text += ':' + num(filter.values[2]) + ':' + num(filter.values[3]) + ":exact=1";
        return text;
    }
    case Kind::Scale:
        // The size asked for is the picture's: square pixels, not the source's shape kept.
        // The sharp scaler's lanczos comes from zimg where both sides are given: the same
        // kernel at about half of swscale's cost, spread over the filter threads (on two cores
        // the scale was a seventh of the whole job). zimg takes planar YUV only (ffmpeg converts
        // any other picture to one of them first; RGB given to zimg as it is would stop it), of
        // even sides (a 4:2:0 picture of 641x479 stops it too), and is told the range to make,
        // or a full-range source would keep its full range.
        if (sharpScaler && evenPicture && valueAt(filter, 0, 0) >= 1 && valueAt(filter, 1, 0) >= 1)
            return QByteArray("format=") + kPlanarYuv +
                   ",zscale=w=" + scaleSize(filter.values[0], "iw") +
                   ":h=" + scaleSize(filter.values[1], "ih") +
                   ":filter=lanczos:range=limited,setsar=1";
        return "scale=" + scaleSize(filter.values[0], "iw") + ':' +
               scaleSize(filter.values[1], "ih") +
               (sharpScaler ? ":flags=lanczos" : ":flags=bicubic") + ",setsar=1";
    case Kind::Rotate: {
        const int n = int(valueAt(filter, 0, 0));
        // 4 to 7 turn only a picture taller than wide.
        return "transpose=dir=" + QByteArray::number(n & 3) +
               (n >= 4 ? ":passthrough=landscape" : "");
    }
    case Kind::Colour:
        return "eq=gamma=" + num(valueAt(filter, 0, 1)) +
               ":contrast=" + num(valueAt(filter, 1, 1)) +
               ":brightness=" + num(valueAt(filter, 2, 0)) +
               ":saturation=" + num(valueAt(filter, 3, 1));
    case Kind::Expand: {
        // Never smaller than the picture: the borders only add.
        const QByteArray w = num(filter.values[0]), h = num(filter.values[1]);
        return "pad=w='max(iw," + w + ")':h='max(ih," + h + ")':x=(ow-iw)/2:y=(oh-ih)/2";
    }
    case Kind::CropDetect:
        return "cropdetect=skip=0"; // MEncoder measured from the first frame on
    case Kind::FrameStep:
        return "framestep=" + num(std::round(filter.values[0]));
    }
    return {};
}

// `clockShift`: the seconds of source the input jump skipped. The filter times its lines by the
// pictures' clock, which the jump restarts at zero; shifted back for it, the lines stay on the
// pictures they belong to.
QByteArray subtitleFilter(const JobFiles& files, const SubtitleFile& subtitles, double clockShift) {
    QByteArray text = "subtitles=filename=" + files.subtitles;
    if (!files.fontsFolder.isEmpty())
        text += ":fontsdir=" + files.fontsFolder;
    QByteArrayList style;
    if (!files.fontFamily.isEmpty())
        style << "FontName=" + files.fontFamily;
    // The text scale is a share of the picture; 4.8 turns it into the script's 288 lines.
    if (subtitles.textScale && *subtitles.textScale > 0)
        style << "Fontsize=" +
                     QByteArray::number(std::max(4L, std::lround(*subtitles.textScale * 4.8)));
    if (!style.isEmpty())
        text += ":force_style='" + style.join(',') + "'";
    if (clockShift > 0)
        text = "setpts=PTS+" + num(clockShift) + "/TB," + text + ",setpts=PTS-" + num(clockShift) +
               "/TB";
    return text;
}

// The picture's chain: the command line's filters in their order, the subtitles drawn on the
// scaled picture (so they come out sharp and at their size, and turn with it).
// video: the source's picture, when known.
QByteArrayList videoChain(const EncoderJob& job, const JobFiles& files, double clockShift,
                          const SourceStream* video) {
    QByteArrayList chain;
    bool subtitlesDrawn = !job.subtitles;
    // The picture's sides as each filter takes it (shown upright: a turned source is turned by
    // ffmpeg before the chain, which keeps both sides even or not); 0 when not known.
    double w = video ? video->width : 0, h = video ? video->height : 0;
    for (const VideoFilter& filter : job.filters) {
        if (filter.kind == Kind::CropDetect && job.outputFps)
            chain << "fps=" + rateText(*job.outputFps); // measures only the frames kept
        const bool even = w >= 2 && h >= 2 && std::fmod(w, 2) == 0 && std::fmod(h, 2) == 0;
        chain << filterText(filter, job.sharpScaler, even);
        pictureSizeAfter(filter, w, h);
        if (filter.kind == Kind::CropDetect && !files.cropReport.isEmpty())
            chain << "metadata=mode=print:file=" + files.cropReport;
        if (filter.kind == Kind::Scale && !subtitlesDrawn) {
            chain << subtitleFilter(files, *job.subtitles, clockShift);
            subtitlesDrawn = true;
        }
    }
    if (!subtitlesDrawn)
        chain << subtitleFilter(files, *job.subtitles, clockShift);
    return chain;
}

int mp3Rate(int sourceRate) {
    for (int rate : kMp3Rates)
        if (rate >= sourceRate)
            return rate;
    return 48000;
}

// Sound shorter than this is not normalised: there is too little of it to measure, and
// FFmpeg 5.1's normaliser crashes on it (0.04-0.3 s of sound, seen).
constexpr double kShortestNormalisedSound = 1.0;
// The normaliser weighs each half second's gain with its neighbours' over a window of this many
// half seconds (FFmpeg's own choice); a sound shorter than the window got no gain at all.
constexpr int kNormaliserWindow = 31;

QByteArray normaliser(double soundSeconds) {
    // b=1: the first and last seconds are weighed by what lies beyond them in the sound itself;
    // by default silence is taken there, and every film swelled in over its first ten seconds
    // and faded out over its last.
    // p: the loudest peak it makes, 1 dB below full scale, for the MP3 encoder's own overshoot
    // (at 24 kbit/s short bursts came out above full scale at FFmpeg's 0.95).
    QByteArray filter = "dynaudnorm=b=1:p=0.89";
    if (soundSeconds > 0 && soundSeconds * 2 < kNormaliserWindow + 1)
        filter += ":g=" + QByteArray::number(std::max(3, (int(soundSeconds * 2) - 1) | 1));
    return filter;
}

// `soundSeconds`: how much sound the encoding takes, 0 when not known.
QByteArrayList audioFilters(const EncoderJob& job, double soundSeconds) {
    // An AVI's sound has no times of its own: it starts with the picture and runs on. Sound that
    // begins after the picture (often by a fraction of a second in a TV recording) gets the
    // silence before it, and a gap in it is filled, so it stays with the picture.
    QByteArray resample = "aresample=async=1:first_pts=0";
    const bool normalise =
        job.normalise && !(soundSeconds > 0 && soundSeconds < kShortestNormalisedSound);
    // Normalised sound is brought to its channels first, with a downmix that cannot pass full
    // scale: the gains set on six channels then summed into two clipped a loud 5.1 film.
    if (normalise && (job.channels == 1 || job.channels == 2))
        resample += QByteArray(":out_chlayout=") + (job.channels == 1 ? "mono" : "stereo") +
                    ":rematrix_maxval=1";
    QByteArrayList filters{resample};
    if (job.volumeDb != 0)
        filters << "volume=" + num(job.volumeDb) + "dB";
    if (normalise)
        filters << normaliser(soundSeconds);
    if (job.stereoWidening != 0)
        filters << "extrastereo=m=" + num(job.stereoWidening);
    return filters;
}

// A rate both the stream's frames over its length and its base rate agree on.
bool plausibleCopyRate(const SourceStream& video) {
    return video.averageFps > 0 && video.baseFps > 0 &&
           std::abs(video.averageFps - video.baseFps) <= video.baseFps * 0.001;
}

// The picture keeps the source's real rate (the average of a variable-rate source, the frame
// rate of an interlaced stream) unless another is asked for; filters that set their own rate,
// and the analyses, keep theirs.
std::optional<double> outputRate(const EncoderJob& job, const SourceFacts* facts) {
    if (job.has(Kind::CropDetect) || job.has(Kind::FrameStep))
        return std::nullopt;
    if (job.outputFps)
        return job.outputFps;
    if (facts && facts->realFps() > 0 && !job.has(Kind::InverseTelecine))
        return facts->realFps();
    return std::nullopt;
}

double expectedSeconds(const EncoderJob& job, const SourceFacts* facts) {
    if (!facts || facts->promisedDuration() <= 0)
        return 0;
    double seconds = std::max(0.0, facts->promisedDuration() - job.start.value_or(0));
    if (job.length)
        seconds = std::min(seconds, *job.length);
    return seconds;
}

} // namespace

QByteArray rateText(double fps) {
    if (std::abs(fps - std::round(fps)) < 1e-3)
        return QByteArray::number(std::llround(fps));
    const double ntsc = fps * 1.001; // 29.97 is 30000/1001, 23.976 is 24000/1001
    if (std::abs(ntsc - std::round(ntsc)) < 1e-3)
        return QByteArray::number(std::llround(ntsc) * 1000) + "/1001";
    return num(fps);
}

namespace {

// The pieces of one encoding, in the order a single ffmpeg takes them; two processes share
// them out between the one that decodes and the one that encodes.
struct CommandParts {
    QByteArrayList threads;    // the filters' threads, where not left to ffmpeg
    int encoderThreads = 1;    // the encoding process's, when it is one of two
    QByteArrayList input;      // where the source is read from, up to "-i" and its path
    QByteArrayList picture;    // the picture's map and filters
    QByteArrayList videoCodec; // the encoder of the picture, its rate and FourCC
    QByteArrayList soundMap;   // the sound's map; empty without sound
    QByteArrayList soundCodec; // the sound's encoder and filters, or "-an"
    QByteArrayList trim;       // the cut's start and length, a frame limit
    QByteArrayList output;     // the container and the file
    bool sound = false;
    int mp3Rate = 0;           // the MP3 sound's sample rate; 0 when not encoded to MP3 or unknown
};

// The threads of the picture's filters. FFmpeg gives its filters a thread a core; on a machine
// with many, the slices of a small picture cost more in hand-overs than they save and slow the
// decoding side, which the encoder waits on. One thread per half a million pixels of source
// picture, at least two, keeps the scaling of an HD source spread out and a small one cheap.
// Up to two cores, one: the decoder's own threads and the encoding process keep both busy, and
// each hand-over of slices to the other core is a wait (a 640x480 and a 1920x1080 source alike
// encoded about 3 % sooner for the same work).
constexpr int kPixelsPerFilterThread = 500000;
constexpr int kMinFilterThreads = 2;

QByteArrayList filterThreads(int cores, const SourceStream* video) {
    if (cores > 0 && cores <= kMinFilterThreads)
        return {"-filter_threads", "1"};
    if (cores <= 0 || !video || video->width <= 0 || video->height <= 0)
        return {};
    const long long pixels = (long long)video->width * video->height;
    const long long wanted = (pixels + kPixelsPerFilterThread - 1) / kPixelsPerFilterThread;
    const long long threads = std::clamp<long long>(wanted, kMinFilterThreads, cores);
    return {"-filter_threads", QByteArray::number(threads)};
}

// The size of the pictures the encoder codes, as the chain makes them; 0 when unknown.
double codedPixels(const EncoderJob& job, const SourceStream* video) {
    if (!video)
        return 0;
    double w = video->width, h = video->height;
    for (const VideoFilter& filter : job.filters)
        pictureSizeAfter(filter, w, h);
    return std::max(0.0, w) * std::max(0.0, h);
}

// The encoding process's threads. Up to three cores, one: the decoding side keeps them busy
// already, and the encoder's slices would only contend with it. With more, a picture of 640x360
// or larger takes the encoder on one thread longer to code than the decoding side, spread over
// the other cores, takes to make it: two slices are coded at once (a trace of picture at their
// edge, 0.00003 of SSIM on a 640x360 job).
constexpr int kSlicedEncoderCores = 4;
constexpr double kSlicedEncoderPixels = 640 * 360;

int encoderThreads(int cores, double pixels) {
    return cores >= kSlicedEncoderCores && pixels >= kSlicedEncoderPixels ? 2 : 1;
}

// Each packet reaches the file at once, so the size so far (and the projection) is true. The
// AVI keeps each stretch of sound beside its pictures, which a handheld's player reads in one
// sweep: the normaliser holds back up to its window (15.5 s) of sound before it gives its first,
// and a sound that ends before the picture gives its last only when the whole source has been
// read. With ffmpeg's 10 s the pictures were let out first (every stretch of sound came 6 to 8 s
// of pictures after its own); the muxer now waits up to five minutes for the sound, which holds
// at most that much of the picture in memory (some 56 MB at 1500 kbit/s).
const QByteArrayList kMuxing{"-max_muxing_queue_size", "4096", "-max_interleave_delta",
                             "300000000", "-flush_packets", "1"};

// A process whose messages are its failures only (a decoder's: the encoder's tell the rest).
const QByteArrayList kQuiet{"-hide_banner", "-nostats", "-loglevel", "error", "-nostdin"};
// The pictures a decoder writes into the pipe, with the times the filters gave them: the encoder
// makes the output's rate.
const QByteArrayList kRawPictures{"-fps_mode", "passthrough", "-pix_fmt",
                                  "yuv420p",   "-c:v",        "rawvideo"};

// The start of an encoder that reads the raw pictures from its input and tells its progress on
// its output; then its threads and its picture's codec.
const QByteArrayList kEncoderOfRawPictures{
    "-hide_banner", "-nostats", "-loglevel", "info", "-progress", "pipe:1", "-stats_period",
    "0.25",         "-f",       "nut",       "-i",   "pipe:0",    "-map",   "0:v:0"};

QByteArrayList encoderOfRawPictures(const CommandParts& parts, int threads) {
    return QByteArrayList(kEncoderOfRawPictures)
           << "-threads" << QByteArray::number(threads) << parts.videoCodec;
}

// Decoding and filtering in one process, encoding in another, the raw pictures through a pipe:
// each process then keeps a core busy. Worth it where the picture is decoded and filtered and
// then encoded again; a copy, an analysis and a DVD title (whose subpictures need the title's
// own streams) keep one process.
std::optional<TwoProcesses> twoProcesses(const EncoderJob& job, const CommandParts& parts,
                                         bool fromPipe) {
    // A first pass copies no sound, whatever its command line says: it keeps no sound at all.
    const bool soundCopied = parts.sound && job.audio == AudioCodec::Copy;
    if (job.video == VideoCodec::Copy || soundCopied || job.output.isEmpty() || fromPipe ||
        job.dvdSubtitles || !parts.picture.contains("-vf"))
        return std::nullopt;
    TwoProcesses two;
    QByteArrayList& d = two.decoder;
    d << kQuiet << parts.threads << parts.input << parts.picture << parts.soundMap << parts.trim
      << kRawPictures;
    if (parts.sound)
        d << "-c:a"
          << "pcm_s16le";
    else
        d << "-an";
    d << "-max_muxing_queue_size"
      << "4096"
      << "-f"
      << "nut"
      << "pipe:1";

    QByteArrayList& e = two.encoder;
    e = encoderOfRawPictures(parts, parts.encoderThreads);
    if (parts.sound)
        e << "-map"
          << "0:a:0?" << parts.soundCodec;
    else
        e << "-an";
    e << kMuxing << parts.output;
    return two;
}

// Halves pay where two cores share the work; beyond two the decoder's own threads have cores
// enough (not measured there).
constexpr int kHalvesCores = 2;
// The cut lies a quarter of a frame after the key frame: the first half ends with that frame,
// the second starts at the next, whichever way either side rounds the time.
constexpr double kCutAfterKeyFrame = 0.25;
// The MP3 encoder's delay: its first samples of sound are silence. Encoded with the picture, the
// sound's first packets get times before the picture's, and the picture is moved later by them;
// encoded alone, the sound starts at the picture's start and would come that much late.
constexpr double kMp3DelaySamples = 576 + 529;

// One half's decoder (up to the cut, or from it) and encoder, writing `file`.
TwoProcesses halfOfThePicture(const CommandParts& parts, bool second, const QByteArray& cut,
                              const QByteArray& file) {
    TwoProcesses half;
    // One decoding thread each: the two halves keep the cores busy between them.
    half.decoder << kQuiet << parts.threads << "-threads"
                 << "1" << (second ? "-ss" : "-t") << cut << parts.input << parts.picture
                 << kRawPictures << "-an"
                 << "-f"
                 << "nut"
                 << "pipe:1";
    half.encoder = encoderOfRawPictures(parts, 1);
    half.encoder << "-an"
                 << "-f"
                 << "nut"
                 << "-y"
                 << "file:" + file;
    return half;
}

// The stream copy that makes the output of the halves and the sound.
QByteArrayList joinOfTheHalves(const EncoderJob& job, const CommandParts& parts,
                               const JobFiles& files, double rate) {
    QByteArrayList j;
    j << kQuiet << "-progress"
      << "pipe:1";
    // Moved by whole pictures, so that each keeps its place in the AVI's count of them.
    const long delayFrames =
        parts.sound && parts.mp3Rate > 0 ? std::lround(kMp3DelaySamples / parts.mp3Rate * rate) : 0;
    if (delayFrames > 0)
        j << "-itsoffset" << QByteArray::number(delayFrames / rate, 'f', 6);
    // Each input is read by a thread of its own that hands its packets over through a queue;
    // with FFmpeg's 8 the copy kept finding one empty and waited 10 ms each time: 0.5 to 0.9 s
    // to join a minute of VGA film, against 0.07 s with room for all.
    const QByteArrayList queue{"-thread_queue_size", "4096"};
    j << queue << "-f"
      << "concat"
      << "-i"
      << "file:" + files.halfList;
    if (parts.sound)
        j << queue << "-i"
          << "file:" + files.halfSound;
    j << "-map"
      << "0:v";
    if (parts.sound)
        j << "-map"
          << "1:a";
    // The rate named, or FFmpeg gives a copied picture read from a finer clock an AVI of twice
    // the rate with every other picture empty.
    j << "-c"
      << "copy"
      << "-r" << rateText(rate);
    if (!job.fourCC.isEmpty())
        j << "-tag:v" << job.fourCC;
    j << kMuxing << parts.output;
    return j;
}

std::optional<Halves> halves(const EncoderJob& job, const SourceFacts* facts,
                             const CommandParts& parts, const JobFiles& files, int cores) {
    if (cores != kHalvesCores || !facts || facts->middleKeyFrame <= 0 || job.pass != 0 ||
        job.start || job.length || job.frameLimit || job.subtitles || job.has(Kind::CropDetect) ||
        job.has(Kind::FrameStep) || job.has(Kind::InverseTelecine) || files.halfList.isEmpty())
        return std::nullopt;
    // The second half's pictures are numbered from the cut on: only a steady rate, kept as it
    // is, puts each where the whole encoding would have put it.
    const SourceStream* video = facts->filmVideo();
    const auto rate = outputRate(job, facts);
    if (!video || !plausibleCopyRate(*video) || !rate ||
        std::abs(*rate - video->averageFps) > video->averageFps * 0.001)
        return std::nullopt;
    Halves h;
    h.cut = facts->middleKeyFrame + kCutAfterKeyFrame / *rate;
    const QByteArray cut = QByteArray::number(h.cut, 'f', 6);
    for (int half = 0; half < 2; ++half)
        h.pictures[half] = halfOfThePicture(parts, half == 1, cut, files.halfPictures[half]);
    if (parts.sound)
        h.sound << kQuiet << parts.input << parts.soundMap << "-vn" << parts.soundCodec << "-f"
                << "nut"
                << "-y"
                << "file:" + files.halfSound;
    h.join = joinOfTheHalves(job, parts, files, *rate);
    return h;
}

FfmpegCommand refused(const QString& error) {
    FfmpegCommand command;
    command.error = error;
    return command;
}

} // namespace

FfmpegCommand ffmpegCommand(const EncoderJob& job, const SourceFacts* facts, const JobFiles& files,
                            int cores) {
    FfmpegCommand command;
    CommandParts parts;
    const bool fromPipe = job.input == "-";
    const bool firstPass = job.pass == 1;
    const bool analysisOnly = job.output.isEmpty();
    const SourceStream* video = facts ? facts->filmVideo() : nullptr;
    if (facts && !video)
        return refused(QStringLiteral("The source holds no video."));

    // A cut: a quick jump to a few seconds before its start, then the frames up to it decoded
    // and dropped, so it starts at the exact frame even where the jump lands late (MPEG-TS).
    QByteArrayList& in = parts.input;
    const double start = job.start.value_or(0);
    const double jump = std::max(0.0, start - kSeekMargin);
    if (jump > 0)
        in << "-ss" << num(jump);
    if (job.mpegProgramStream)
        in << "-f"
           << "mpeg";
    if (fromPipe)
        // The streams of a title may begin well after the first packets.
        in << "-probesize"
           << "50M"
           << "-analyzeduration"
           << "60M";
    if (job.dvdSubtitles && !job.dvdSubtitles->ifoPath.isEmpty())
        in << "-ifo_palette" << job.dvdSubtitles->ifoPath;
    in << "-i" << (fromPipe ? QByteArray("pipe:0") : "file:" + job.input);

    // Picture.
    QByteArrayList chain =
        job.video == VideoCodec::Copy ? QByteArrayList() : videoChain(job, files, jump, video);
    // The rate is made by the picture's chain, each picture a real frame: FFmpeg's own rate
    // conversion would add a frame at the end, and mark repeats as empty AVI chunks, which a
    // handheld's player may not repeat.
    if (job.video != VideoCodec::Copy)
        if (const auto rate = outputRate(job, facts))
            chain << "fps=" + rateText(*rate);
    const QByteArray videoInput = video ? "0:" + QByteArray::number(video->index) : "0:v:0";
    QByteArrayList& pic = parts.picture;
    if (job.dvdSubtitles && job.video != VideoCodec::Copy) {
        const QByteArray subtitleInput =
            "0:i:" + QByteArray::number(kFirstSubpictureId + job.dvdSubtitles->id);
        pic << "-filter_complex"
            << "[" + videoInput + "][" + subtitleInput + "]overlay" +
                   (chain.isEmpty() ? QByteArray() : ',' + chain.join(',')) + "[picture]"
            << "-map"
            << "[picture]";
    } else {
        pic << "-map" << videoInput;
        if (!chain.isEmpty()) {
            pic << "-vf" << chain.join(',');
            parts.threads = filterThreads(cores, video);
        }
    }

    QByteArrayList& v = parts.videoCodec;
    if (analysisOnly) {
        // Nothing is kept: the pictures only pass through the filters.
    } else if (job.video == VideoCodec::Copy) {
        v << "-c:v"
          << "copy";
        // A copied picture keeps its source's rate in the AVI's header. Left to itself, ffmpeg
        // takes the rate from the source's time base where that is finer than the frames (ASF
        // counts milliseconds): a 25 fps WMV came out as 50 fps with every other frame empty.
        // Only a constant rate is written: a variable one has no single rate to give.
        if (video && plausibleCopyRate(*video))
            v << "-r" << rateText(video->averageFps);
    } else {
        // FFmpeg's XviD encoder drops the last frames held for B-frames; its own MPEG-4
        // encoder writes the same format whole, and the FourCC still says XVID.
        const bool xvid = job.video == VideoCodec::Xvid && job.bFrames <= 0;
        v << "-c:v" << (xvid ? "libxvid" : "mpeg4");
        if (!xvid)
            parts.encoderThreads = encoderThreads(cores, codedPixels(job, video));
        v << "-b:v" << QByteArray::number(job.videoKbps) + "k"
          << "-g" << kKeyFrameInterval << "-bf"
          << QByteArray::number(std::clamp(job.bFrames, 0, 4));
        // One pass: a rate buffer of half a second keeps every stretch, a short cut's first
        // seconds included, at the rate the size estimate counted on. Two passes share the bits
        // out by themselves.
        // At a low frame rate the buffer still holds a few pictures.
        if (job.pass == 0) {
            const double fps = outputRate(job, facts).value_or(25);
            const int bufferKbits = std::max(job.videoKbps / 2, int(3 * job.videoKbps / fps));
            v << "-maxrate" << QByteArray::number(job.videoKbps) + "k"
              << "-bufsize" << QByteArray::number(std::max(1, bufferKbits)) + "k";
        }
        // Very high quality. XviD: its own search by rate and distortion. FFmpeg's MPEG-4: the
        // motion search weighs the colour at every step and starts from the last picture's
        // vectors. Macroblock decisions by rate and distortion ("-mbd rd") were measured too:
        // on pictures coded at the device's rate they bought nothing (SSIM within 0.001 either
        // way, by content) for half the encoder's time. Still the plain bitstream every player
        // reads.
        if (job.highQuality && !(firstPass && job.fastFirstPass)) {
            if (xvid)
                v << "-mbd"
                  << "rd";
            else
                v << "-cmp"
                  << "chroma"
                  << "-subcmp"
                  << "chroma"
                  << "-last_pred"
                  << "2";
        }
        if (job.pass > 0)
            v << "-pass" << QByteArray::number(job.pass) << "-passlogfile" << files.passLog;
        if (const auto rate = outputRate(job, facts))
            v << "-r" << rateText(*rate);
    }
    if (!job.fourCC.isEmpty() && !analysisOnly)
        v << "-tag:v" << job.fourCC;

    // Sound. The first pass only measures the picture.
    const auto audio = facts ? facts->audioStreams() : std::vector<const SourceStream*>();
    const bool noSound =
        job.audio == AudioCodec::None || firstPass || analysisOnly || (facts && audio.empty());
    QByteArrayList& sm = parts.soundMap;
    QByteArrayList& sc = parts.soundCodec;
    double soundBytesPerSecond = 0;
    if (noSound) {
        sc << "-an";
    } else {
        parts.sound = true;
        const SourceStream* chosen = audio.empty() ? nullptr : audio.front();
        if (job.mpegProgramStream && job.audioStream) {
            sm << "-map"
               << "0:i:" + QByteArray::number(*job.audioStream);
        } else if (job.audioStream && facts) {
            const int n = *job.audioStream;
            if (n < 1 || std::size_t(n) > audio.size())
                return refused(QStringLiteral("The source has no audio stream %1.").arg(n));
            chosen = audio[std::size_t(n - 1)];
            sm << "-map"
               << "0:" + QByteArray::number(chosen->index);
        } else {
            sm << "-map" << (chosen ? "0:" + QByteArray::number(chosen->index) : "0:a:0?");
        }
        if (chosen)
            soundBytesPerSecond = 2.0 * chosen->sampleRate * chosen->channels;
        if (job.audio == AudioCodec::Copy) {
            if (chosen && !aviCarriesAudio(chosen->codec))
                return refused(QStringLiteral("An AVI file cannot carry %1 sound; it must be "
                                              "encoded to MP3 instead of copied.")
                                   .arg(QString::fromLatin1(chosen->codec.toUpper())));
            sc << "-c:a"
               << "copy";
        } else {
            sc << "-c:a"
               << "libmp3lame"
               << "-b:a" << QByteArray::number(job.audioKbps) + "k";
            if (job.channels > 0)
                sc << "-ac" << QByteArray::number(job.channels);
            const int rate = job.sampleRate > 0 ? job.sampleRate : chosen ? chosen->sampleRate : 0;
            if (rate > 0)
                sc << "-ar" << QByteArray::number(parts.mp3Rate = mp3Rate(rate));
            double soundSeconds = expectedSeconds(job, facts);
            if (chosen && chosen->duration > 0)
                soundSeconds =
                    soundSeconds > 0 ? std::min(soundSeconds, chosen->duration) : chosen->duration;
            const QByteArrayList filters = audioFilters(job, soundSeconds);
            if (!filters.isEmpty())
                sc << "-af" << filters.join(',');
        }
    }

    if (start > jump)
        parts.trim << "-ss" << num(start - jump);
    if (job.length)
        parts.trim << "-t" << num(*job.length);
    if (job.frameLimit)
        parts.trim << "-frames:v" << QByteArray::number(*job.frameLimit);
    if (analysisOnly)
        parts.output << "-f"
                     << "null"
                     << "-";
    else
        parts.output << "-f"
                     << "avi"
                     << "-y"
                     << "file:" + job.output;

    QByteArrayList& a = command.arguments;
    a << "-hide_banner"
      << "-nostats"
      << "-loglevel"
      << "info";
    if (!fromPipe)
        a << "-nostdin";
    // Reports often enough that a short encode still shows its speed and size.
    a << "-progress"
      << "pipe:1"
      << "-stats_period"
      << "0.25" << parts.threads;
    a << parts.input << parts.picture << parts.videoCodec << parts.soundMap << parts.soundCodec
      << parts.trim << kMuxing << parts.output;
    command.twoProcesses = twoProcesses(job, parts, fromPipe);
    if (command.twoProcesses)
        command.halves = halves(job, facts, parts, files, cores);

    command.expectedSeconds = expectedSeconds(job, facts);
    // The picture is most of the work and of the bytes: progress counts its frames, where the
    // sound, quicker to encode, would run ahead in time.
    const double fps = job.outputFps ? *job.outputFps : facts ? facts->realFps() : 0;
    if (job.video != VideoCodec::Copy && !job.has(Kind::FrameStep) && !job.has(Kind::CropDetect) &&
        !job.has(Kind::InverseTelecine))
        command.expectedFrames = command.expectedSeconds * fps;
    if (command.twoProcesses && command.expectedFrames > 0)
        command.decodedBytes = command.expectedFrames * codedPixels(job, video) * 1.5 +
                               command.expectedSeconds * soundBytesPerSecond;
    return command;
}

QByteArrayList subtitleConversionArguments(const SubtitleFile& subtitles, double fps, bool microDvd,
                                           const QByteArray& assFile) {
    QByteArrayList a{"-hide_banner", "-nostdin", "-loglevel", "error"};
    if (!subtitles.codePage.isEmpty())
        a << "-sub_charenc"
          << (subtitles.codePage == "utf8" ? QByteArray("UTF-8") : subtitles.codePage);
    if (microDvd)
        a << "-f"
          << "microdvd"
          << "-subfps" << rateText(fps > 0 ? fps : 25);
    a << "-i"
      << "file:" + subtitles.path << "-y"
      << "file:" + assFile;
    return a;
}

} // namespace vireo::front
