/*
 * Turns the argument list into an EncoderJob, or into one sentence saying why it can't be done.
 * parse() walks the arguments once, left to right, and hands list values to the read...Options()
 * helpers, readAudioFilters() and videoFilter(). The helpers for different encoders write the same
 * job fields, so the later option counts, while -vf lists add up. Subtitle settings are held
 * aside, and checks on the finished job run after the last argument, because options may come in
 * any order. A failed check throws through refuse(), and parseCommandLine() turns that exception
 * into the error text.
 */
#include "tools/encoder-front/CommandLine.h"

#include <QMap>
#include <cmath>
#include <stdexcept>

namespace vireo::front {

namespace {

// Thrown inside the parser with the sentence the user reads; never leaves this file.
struct BadCommandLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so code after a failed check can rely on what the check tested. The sentence
// travels as UTF-8 in what(), and parseCommandLine() decodes it the same way.
[[noreturn]] void refuse(const QString& sentence) {
    throw BadCommandLine(sentence.toStdString());
}

// For messages only. The job keeps paths and names as the argument's raw bytes, because decoding
// and encoding again could change a file name that isn't valid in the locale.
QString text(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes);
}

// Blanks around the number are allowed; what becomes the subject of the refusal sentence.
double number(const QByteArray& value, const QByteArray& what) {
    bool ok = false;
    const double result = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(result))
        refuse(QStringLiteral("%1 is not a number: \"%2\".").arg(text(what), text(value)));
    return result;
}

// An empty value, a fraction such as "2.5" and a number too large for int all clear ok and are
// refused. Negative numbers pass; any range is the caller's to check.
int whole(const QByteArray& value, const QByteArray& what) {
    bool ok = false;
    const int result = value.trimmed().toInt(&ok);
    if (!ok)
        refuse(QStringLiteral("%1 is not a whole number: \"%2\".").arg(text(what), text(value)));
    return result;
}

// "a=1:b:c=x" as names and values; a name alone has an empty value.
QMap<QByteArray, QByteArray> suboptions(const QByteArray& list) {
    // The map is sorted by name, so callers see the items alphabetically rather than as written,
    // and with two unknown names the alphabetically first is reported.
    QMap<QByteArray, QByteArray> items;
    for (const QByteArray& item : list.split(':')) {
        // Doubled or trailing colons, as in "a=1::b", leave empty items, which mean nothing.
        if (item.isEmpty())
            continue;
        // Only the first "=" separates, so a value may contain further ones: "a=b=c" gives "a" the
        // value "b=c".
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        // The first of two equal names wins: "br=96:br=128" keeps 96.
        if (!items.contains(name))
            items.insert(name, equals < 0 ? QByteArray() : item.mid(equals + 1));
    }
    return items;
}

// Values are only checked for being whole numbers here; parse() checks the range of the pass and
// the bit rate once all options are read.
void readLavcOptions(const QByteArray& list, EncoderJob& job) {
    const auto items = suboptions(list);
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QByteArray& name = it.key();
        if (name == "vcodec") {
            if (it.value() != "mpeg4")
                refuse(QStringLiteral("Only the MPEG-4 video codec is available, not \"%1\".")
                           .arg(text(it.value())));
        } else if (name == "vbitrate") {
            job.videoKbps = whole(it.value(), "The video bit rate");
        } else if (name == "vpass") {
            job.pass = whole(it.value(), "The pass");
        } else if (name == "vhq") {
            job.highQuality = true;
        } else if (name == "turbo") {
            job.fastFirstPass = true;
        } else if (name == "vmax_b_frames") {
            job.bFrames = whole(it.value(), "The number of B-frames");
        } else if (name != "threads" && name != "vme") {
            // The thread count follows the machine; the motion search is the encoder's own.
            refuse(QStringLiteral("Unknown video encoder option \"%1\".").arg(text(name)));
        }
    }
}

// "br=248:pass=1" sets the same two fields as "vbitrate=248:vpass=1" does in readLavcOptions().
void readDivx4Options(const QByteArray& list, EncoderJob& job) {
    const auto items = suboptions(list);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it.key() == "br")
            job.videoKbps = whole(it.value(), "The video bit rate");
        else if (it.key() == "pass")
            job.pass = whole(it.value(), "The pass");
        else if (it.key() != "q") // the quality preset has no counterpart
            refuse(QStringLiteral("Unknown DivX 4 option \"%1\".").arg(text(it.key())));
    }
}

// Here vhq carries a level: alone or above 0 it turns highQuality on, and "vhq=0" turns it off.
// The test for an empty value must come first, since whole() refuses one.
void readXvidOptions(const QByteArray& list, EncoderJob& job) {
    const auto items = suboptions(list);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it.key() == "bitrate")
            job.videoKbps = whole(it.value(), "The video bit rate");
        else if (it.key() == "pass")
            job.pass = whole(it.value(), "The pass");
        else if (it.key() == "vhq")
            job.highQuality = it.value().isEmpty() || whole(it.value(), "The VHQ mode") > 0;
        else if (it.key() == "max_bframes")
            job.bFrames = whole(it.value(), "The number of B-frames");
        else
            refuse(QStringLiteral("Unknown XviD option \"%1\".").arg(text(it.key())));
    }
}

// "cbr" is accepted without effect. Without a mode, channels stays 0, which means as many as the
// source has.
void readLameOptions(const QByteArray& list, EncoderJob& job) {
    const auto items = suboptions(list);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it.key() == "br") {
            job.audioKbps = whole(it.value(), "The audio bit rate");
        } else if (it.key() == "mode") {
            // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
            const int mode = whole(it.value(), "The audio mode");
            // The range is checked before the mapping below, which would otherwise take an unknown
            // mode for two channels.
            if (mode < 0 || mode > 3)
                refuse(QStringLiteral("Unknown audio mode %1.").arg(mode));
            // Only mono changes the count: mode 3 gives 1, while modes 0, 1 and 2 all give 2.
            job.channels = mode == 3 ? 1 : 2;
        } else if (it.key() != "cbr") {
            refuse(QStringLiteral("Unknown MP3 option \"%1\".").arg(text(it.key())));
        }
    }
}

// Unlike the suboption lists, this one is read in the order written, so of two "volume" filters
// the last counts. Of "volume=5:0" only the 5 is used; "volume" without a number is refused,
// whereas "extrastereo" alone falls back to 2.5.
void readAudioFilters(const QByteArray& list, EncoderJob& job) {
    for (const QByteArray& filter : list.split(',')) {
        const qsizetype equals = filter.indexOf('=');
        const QByteArray name = equals < 0 ? filter : filter.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : filter.mid(equals + 1);
        if (name == "volume")
            job.volumeDb = number(value.split(':').first(), "The volume");
        else if (name == "volnorm")
            job.normalise = true;
        else if (name == "extrastereo")
            job.stereoWidening = value.isEmpty() ? 2.5 : number(value, "The stereo widening");
        else if (!name.isEmpty())
            refuse(QStringLiteral("Unknown audio filter \"%1\".").arg(text(name)));
    }
}

// Reads one item of a -vf list, such as "crop=640:352:8:4", which becomes Kind::Crop with the
// values 640, 352, 8 and 4.
VideoFilter videoFilter(const QByteArray& item) {
    using Kind = VideoFilter::Kind;
    const qsizetype equals = item.indexOf('=');
    const QByteArray name = equals < 0 ? item : item.left(equals);
    const QByteArray values = equals < 0 ? QByteArray() : item.mid(equals + 1);
    static const QMap<QByteArray, Kind> kinds{
        {"lavcdeint", Kind::Deinterlace}, {"ivtc", Kind::InverseTelecine},
        {"crop", Kind::Crop},             {"scale", Kind::Scale},
        {"rotate", Kind::Rotate},         {"eq2", Kind::Colour},
        {"expand", Kind::Expand},         {"cropdetect", Kind::CropDetect},
        {"framestep", Kind::FrameStep}};
    // The initial kind matters: "pp=fd" returns this filter unchanged as a deinterlacer.
    VideoFilter filter{Kind::Deinterlace, {}};
    if (name == "pp") {
        if (values != "fd")
            refuse(QStringLiteral("Unknown postprocessing filter \"%1\".").arg(text(values)));
        return filter;
    }
    // Has to precede the lookup, because value() on an unknown name would quietly return a default
    // kind.
    if (!kinds.contains(name))
        refuse(QStringLiteral("Unknown video filter \"%1\".").arg(text(name)));
    filter.kind = kinds.value(name);
    // Returning before the values are parsed also means that parameters which aren't numbers are
    // not refused for these kinds.
    if (filter.kind == Kind::Deinterlace || filter.kind == Kind::InverseTelecine ||
        filter.kind == Kind::CropDetect)
        return filter; // their parameters tune what the new filters decide alone
    for (const QByteArray& value : values.split(':'))
        if (!value.isEmpty())
            filter.values.push_back(number(value, "A value of the " + name + " filter"));
    // Gives a minimum, not an exact count; additional values stay in the filter.
    const auto needs = [&](std::size_t count) {
        if (filter.values.size() < count)
            refuse(QStringLiteral("The %1 filter needs %2 values.").arg(text(name)).arg(count));
    };
    // Crop needs only width and height, as its position may be left out. Colour falls to the
    // default branch and may have no values at all, so its user must check the size.
    switch (filter.kind) {
    case Kind::Crop:
    case Kind::Scale:
    case Kind::Expand:
        needs(2);
        break;
    case Kind::FrameStep:
        // Must come before the next check, which reads values[0].
        needs(1);
        if (filter.values[0] < 1)
            refuse(QStringLiteral("The frame step must be 1 or more."));
        break;
    case Kind::Rotate:
        // A bare "rotate" means "rotate=0", so a rotate filter leaves here with at least one
        // value.
        if (filter.values.empty())
            filter.values.push_back(0);
        break;
    default:
        break;
    }
    return filter;
}

// Options whose value is read and otherwise has no effect on the job.
bool isIgnoredWithValue(const QByteArray& option) {
    // The value has to be consumed along with the option: otherwise the "0" of "-mc 0" would be
    // taken for an input file.
    return option == "-audio-preload" || option == "-mc" || option == "-speed" ||
           option == "-ao" || option == "-vo" || option == "-subfont-autoscale" ||
           option == "-lavdopts";
}

// These stand alone. Listed among the options with a value, "-quiet" would swallow the argument
// after it, possibly the input.
bool isIgnoredFlag(const QByteArray& option) {
    return option == "-noskip" || option == "-quiet" || option == "-really-quiet" ||
           option == "-identify" || option == "-nofontconfig" || option == "-fontconfig";
}

EncoderJob parse(const QByteArrayList& args) {
    EncoderJob job;
    // Collected even if no -sub follows, since -font or -subcp may come before it; the job gets
    // them only at the end.
    SubtitleFile subtitles;
    bool subtitleFile = false;
    std::optional<QByteArray> ifo;
    std::optional<int> sid;
    bool inputSeen = false;

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QByteArray& arg = args[i];
        // A lone "-" is standard input, not an option. Values never reach this test, because their
        // option has already stepped over them.
        if (arg == "-" || !arg.startsWith('-')) {
            if (inputSeen)
                refuse(QStringLiteral("Only one input can be encoded at a time (\"%1\" and "
                                      "\"%2\").")
                           .arg(text(job.input), text(arg)));
            job.input = arg;
            inputSeen = true;
            continue;
        }
        if (isIgnoredFlag(arg))
            continue;
        if (arg == "-nosound") {
            job.audio = AudioCodec::None;
            continue;
        }
        if (arg == "-utf8" || arg == "-unicode") {
            subtitles.codePage = "utf8";
            continue;
        }
        if (arg == "-flip-hebrew") {
            subtitles.flipHebrew = true;
            continue;
        }
        // From here on every option takes a value, so an unknown option at the very end is
        // reported as lacking one.
        if (i + 1 >= args.size())
            refuse(QStringLiteral("The option %1 needs a value.").arg(text(arg)));
        // Steps past the value whatever it looks like, so the "-1" of "-sid -1" isn't read as an
        // option.
        const QByteArray value = args[++i];
        if (isIgnoredWithValue(arg)) {
        } else if (arg == "-o") {
            job.output = value;
        } else if (arg == "-ovc") {
            if (value == "lavc" || value == "divx4")
                job.video = VideoCodec::Mpeg4;
            else if (value == "xvid")
                job.video = VideoCodec::Xvid;
            else if (value == "copy")
                job.video = VideoCodec::Copy;
            else
                refuse(QStringLiteral("Unknown video codec \"%1\".").arg(text(value)));
        } else if (arg == "-lavcopts") {
            readLavcOptions(value, job);
        } else if (arg == "-divx4opts") {
            readDivx4Options(value, job);
        } else if (arg == "-xvidencopts") {
            readXvidOptions(value, job);
        } else if (arg == "-ffourcc") {
            if (value.size() != 4)
                refuse(QStringLiteral("A FourCC has four characters, not \"%1\".").arg(text(value)));
            job.fourCC = value;
        } else if (arg == "-oac") {
            if (value == "mp3lame")
                job.audio = AudioCodec::Mp3;
            else if (value == "copy")
                job.audio = AudioCodec::Copy;
            else
                refuse(QStringLiteral("Unknown audio codec \"%1\".").arg(text(value)));
        } else if (arg == "-lameopts") {
            readLameOptions(value, job);
        } else if (arg == "-srate") {
            job.sampleRate = whole(value, "The sample rate");
        } else if (arg == "-aid") {
            job.audioStream = whole(value, "The audio stream");
        } else if (arg == "-af") {
            readAudioFilters(value, job);
        } else if (arg == "-vf") {
            // Appends, so the filters of a second -vf follow those of the first.
            for (const QByteArray& item : value.split(','))
                if (!item.isEmpty())
                    job.filters.push_back(videoFilter(item));
        } else if (arg == "-sws") {
            job.sharpScaler = whole(value, "The scaler") == 9;
        } else if (arg == "-ofps") {
            // The range test keeps zero and negative rates out of outputFps.
            const double fps = number(value, "The frame rate");
            if (fps <= 0 || fps > 1000)
                refuse(QStringLiteral("The frame rate %1 is out of range.").arg(text(value)));
            job.outputFps = fps;
        } else if (arg == "-ss" || arg == "-endpos") {
            const auto seconds = secondsOf(value);
            if (!seconds)
                refuse(QStringLiteral("\"%1\" is not a time.").arg(text(value)));
            (arg == "-ss" ? job.start : job.length) = *seconds;
        } else if (arg == "-frames") {
            job.frameLimit = whole(value, "The number of frames");
        } else if (arg == "-demuxer") {
            if (value == "2" || value == "mpegps")
                job.mpegProgramStream = true;
            else if (value != "lavf")
                refuse(QStringLiteral("Unknown reader \"%1\".").arg(text(value)));
        } else if (arg == "-sub") {
            subtitles.path = value;
            subtitleFile = true;
        } else if (arg == "-subcp" || arg == "-subfont-encoding") {
            subtitles.codePage = value;
        } else if (arg == "-font") {
            subtitles.fontFile = value;
        } else if (arg == "-subfont-text-scale") {
            subtitles.textScale = number(value, "The subtitle size");
        } else if (arg == "-ifo") {
            ifo = value;
        } else if (arg == "-sid") {
            sid = whole(value, "The subtitle stream");
        } else {
            refuse(QStringLiteral("Unknown option %1.").arg(text(arg)));
        }
    }
    if (!inputSeen)
        refuse(QStringLiteral("No input was named."));
    // Tested here rather than in the helpers, as three different option lists can set the pass.
    if (job.pass < 0 || job.pass > 2)
        refuse(QStringLiteral("There is no pass %1.").arg(job.pass));
    // The defaults of 800 and 128 satisfy this, so only a given value can fail, even when the
    // stream is copied.
    if (job.videoKbps <= 0 || job.audioKbps <= 0)
        refuse(QStringLiteral("A bit rate must be above 0."));
    // An empty -sub value counts as no subtitles, and font or code page options alone add none.
    if (subtitleFile && !subtitles.path.isEmpty())
        job.subtitles = subtitles;
    // A negative -sid means no DVD subtitles, and -ifo without -sid has no effect. A -sid without
    // -ifo is kept with an empty path.
    if (sid && *sid >= 0)
        job.dvdSubtitles = DvdSubtitles{ifo.value_or(QByteArray()), *sid};
    return job;
}

} // namespace

// Each further part multiplies the sum so far by 60: "0:01:30.5" goes 0, 1, 90.5. Parts aren't
// limited to 59, so "0:90" is 90 seconds.
std::optional<double> secondsOf(const QByteArray& value) {
    double seconds = 0;
    const QByteArrayList parts = value.trimmed().split(':');
    if (parts.size() > 3)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        bool ok = false;
        const double n = part.toDouble(&ok);
        // An empty part fails the conversion, so "" and "1::30" give nothing, as do negative
        // parts.
        if (!ok || !std::isfinite(n) || n < 0)
            return std::nullopt;
        seconds = seconds * 60 + n;
    }
    return seconds;
}

// Exactly one of job and error is filled. Only BadCommandLine is caught; other exceptions, such as
// a failed allocation, pass to the caller.
ParsedCommandLine parseCommandLine(const QByteArrayList& args) {
    try {
        return {parse(args), {}};
    } catch (const BadCommandLine& bad) {
        return {std::nullopt, QString::fromStdString(bad.what())};
    }
}

} // namespace vireo::front
