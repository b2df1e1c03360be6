#include "tools/encoder-front/EncoderArguments.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vireo::front {

namespace {

// MEncoder 1.5's options that stand alone ("mencoder -list-options", type Flag; -v, -identify).
// Every other option takes the next argument as its value.
// clang-format off
constexpr std::string_view kFlagOptions[] = {
    "nofontconfig", "fontconfig", "noembeddedfonts", "embeddedfonts", "noass-use-margins",
    "ass-use-margins", "noass", "ass", "sub-no-text-pp", "nooverlapsub", "overlapsub", "nosubcc",
    "forcedsubsonly", "noutf8", "utf8", "nounicode", "unicode", "noautosub", "autosub",
    "noflip-hebrew-commas", "flip-hebrew-commas", "noflip-hebrew", "flip-hebrew", "noslices",
    "slices", "tskeepbroken", "noflip", "flip", "noaspect", "nozoom", "zoom", "nosound", "sound",
    "noignore-start", "ignore-start", "nobps", "bps", "noextbased", "extbased", "nohr-mp3-seek",
    "hr-mp3-seek", "novideo", "nosub", "forceidx", "idx", "noidx", "noni", "ni",
    "rtsp-stream-over-sctp", "rtsp-stream-over-tcp", "rtsp-stream-over-http", "prefer-ipv6",
    "noreuse-socket", "reuse-socket", "ipv4-only-proxy", "prefer-ipv4", "nocookies", "cookies",
    "nocache", "nomsgmodule", "msgmodule", "nomsgcolor", "msgcolor", "really-quiet", "noquiet",
    "quiet", "noodml", "odml", "noencodedups", "encodedups", "noautoexpand", "autoexpand",
    "noskip", "noskiplimit", "nohr-edl-seek", "hr-edl-seek", "v", "identify"};
// clang-format on

constexpr char kDefaultOutput[] = "test.avi";

bool isOption(const QByteArray& arg) {
    return arg.size() > 1 && arg.startsWith('-');
}

// The index of the first occurrence of option, or -1; option values are skipped, not matched.
qsizetype optionIndex(const QByteArrayList& args, const char* option) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!isOption(args[i]))
            continue;
        if (args[i] == option)
            return i;
        if (optionTakesValue(args[i]))
            ++i;
    }
    return -1;
}

bool hasOption(const QByteArrayList& args, const char* option) {
    return optionIndex(args, option) >= 0;
}

// The index of the value of the first occurrence of option, or -1.
qsizetype valueIndexOf(const QByteArrayList& args, const char* option) {
    const qsizetype at = optionIndex(args, option);
    return at >= 0 && at + 1 < args.size() ? at + 1 : -1;
}

// Applies change to the value of every occurrence of option.
template <typename Change>
void changeValues(QByteArrayList& args, const char* option, Change change) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!isOption(args[i]))
            continue;
        const bool matches = args[i] == option;
        if (optionTakesValue(args[i]) && i + 1 < args.size()) {
            ++i;
            if (matches)
                args[i] = change(args[i]);
        }
    }
}

// "q=5:br=248:pass=1" -> "vcodec=mpeg4:vbitrate=248:vpass=1"; the quality has no counterpart.
QByteArray divx4ToLavcOptions(const QByteArray& divx4) {
    QByteArrayList lavc{"vcodec=mpeg4"};
    for (const QByteArray& item : divx4.split(':')) {
        if (item.startsWith("br="))
            lavc << "vbitrate=" + item.mid(3);
        else if (item.startsWith("pass="))
            lavc << "vpass=" + item.mid(5);
    }
    return lavc.join(':');
}

// libavcodec no longer knows vme; MEncoder then ends without writing anything.
QByteArray withoutVme(const QByteArray& lavc) {
    QByteArrayList items = lavc.split(':');
    items.removeIf([](const QByteArray& item) { return item == "vme" || item.startsWith("vme="); });
    return items.join(':');
}

// The removed lavcdeint filter was libavcodec's deinterlacer, which pp=fd still offers.
QByteArray withPpDeinterlace(const QByteArray& filters) {
    QByteArrayList items = filters.split(',');
    for (QByteArray& item : items)
        if (item == "lavcdeint" || item.startsWith("lavcdeint="))
            item = "pp=fd";
    return items.join(',');
}

bool hasSuboption(const QByteArrayList& args, const char* option, const QByteArray& item) {
    const qsizetype at = valueIndexOf(args, option);
    return at >= 0 && args[at].split(':').contains(item);
}

bool isFirstPass(const QByteArrayList& args) {
    return hasSuboption(args, "-lavcopts", "vpass=1") ||
           hasSuboption(args, "-xvidencopts", "pass=1");
}

void replaceDivx4(QByteArrayList& args) {
    const qsizetype codec = valueIndexOf(args, "-ovc");
    if (codec < 0 || args[codec] != "divx4")
        return;
    args[codec] = "lavc";
    const qsizetype options = valueIndexOf(args, "-divx4opts");
    if (options >= 0) {
        args[options - 1] = "-lavcopts";
        args[options] = divx4ToLavcOptions(args[options]);
    } else if (!hasOption(args, "-lavcopts")) {
        args.insert(codec + 1, "-lavcopts");
        args.insert(codec + 2, "vcodec=mpeg4");
    }
}

// The pass-1 file is deleted anyway, and MEncoder refuses to copy AAC and other audio into an
// AVI, which would leave the second pass without its statistics.
void dropFirstPassAudio(QByteArrayList& args) {
    const qsizetype codec = valueIndexOf(args, "-oac");
    if (codec < 0 || args[codec] != "copy" || !isFirstPass(args))
        return;
    args.remove(codec - 1, 2);
    args.insert(codec - 1, "-nosound");
}

bool isAudio(const AviStream& stream) {
    return stream.kind == AviStreamKind::Audio;
}

// The native reader numbers audio by stream position in the file, lavf from 0 among the audio.
QByteArray lavfAudioId(const QByteArray& nativeId, const std::vector<AviStream>& streams) {
    bool isNumber = false;
    const int position = nativeId.toInt(&isNumber);
    if (!isNumber || position < 0 || std::size_t(position) >= streams.size() ||
        !isAudio(streams[std::size_t(position)]))
        return nativeId;
    const auto audioBefore = std::count_if(streams.begin(), streams.begin() + position, isAudio);
    return QByteArray::number(qlonglong(audioBefore));
}

// Vireo numbers the audio streams of a source from 1 in file order; MEncoder's readers of the
// other containers (lavf, Matroska, MPEG) number them from 0.
QByteArray zeroBasedAudioId(const QByteArray& id) {
    bool isNumber = false;
    const int stream = id.toInt(&isNumber);
    return isNumber && stream >= 1 ? QByteArray::number(stream - 1) : id;
}

// The FourCC of the first video stream when it is four printable characters, else empty.
QByteArray videoFourCC(const std::vector<AviStream>& streams) {
    for (const AviStream& stream : streams) {
        if (stream.kind != AviStreamKind::Video)
            continue;
        const bool printable = stream.compression.size() == 4 &&
                               std::all_of(stream.compression.begin(), stream.compression.end(),
                                           [](char c) { return c > ' ' && c < 127; });
        return printable ? stream.compression : QByteArray();
    }
    return {};
}

// Switches to the lavf reader: the native one keeps only the first video frame of FFmpeg's
// AVIs with MP3 audio.
void readWithLavf(QByteArrayList& args, QByteArrayList& added, const InputFacts& input) {
    added << "-demuxer"
          << "lavf";
    changeValues(args, "-aid",
                 [&](const QByteArray& id) { return lavfAudioId(id, input.streams); });
    // A copied video stream would otherwise be stamped with lavf's tag ("MP4V" for "FMP4").
    const qsizetype codec = valueIndexOf(args, "-ovc");
    const QByteArray fourCC = videoFourCC(input.streams);
    if (codec >= 0 && args[codec] == "copy" && !hasOption(args, "-ffourcc") && !fourCC.isEmpty())
        args << "-ffourcc" << fourCC;
}

} // namespace

bool optionTakesValue(const QByteArray& option) {
    if (!isOption(option))
        return false;
    const std::string_view name(option.constData() + 1, std::size_t(option.size() - 1));
    return std::find(std::begin(kFlagOptions), std::end(kFlagOptions), name) ==
           std::end(kFlagOptions);
}

CommandFiles commandFilesOf(const QByteArrayList& args) {
    CommandFiles files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (isOption(args[i])) {
            if (!optionTakesValue(args[i]))
                continue;
            if (args[i] == "-o" && i + 1 < args.size())
                files.output = args[i + 1];
            ++i;
        } else if (files.input.isEmpty()) {
            files.input = args[i];
        }
    }
    return files;
}

// MEncoder reads -sub as a list of files split at commas; "\," keeps a comma in a file name.
static QByteArray oneSubtitleFile(const QByteArray& path) {
    return QByteArray(path).replace(",", "\\,");
}

QByteArrayList translateEncoderArguments(const QByteArrayList& args, const InputFacts& input) {
    QByteArrayList out = args;
    replaceDivx4(out);
    changeValues(out, "-sub", oneSubtitleFile);
    changeValues(out, "-lavcopts", withoutVme);
    changeValues(out, "-vf", withPpDeinterlace);
    dropFirstPassAudio(out);

    QByteArrayList added;
    if (input.avi && !hasOption(out, "-demuxer"))
        readWithLavf(out, added, input);
    else if (input.file && !input.avi)
        changeValues(out, "-aid", zeroBasedAudioId);
    // Without it MEncoder drops frames for A-V sync whenever audio goes along, from every reader.
    if (!hasOption(out, "-nosound") && !hasOption(out, "-mc"))
        added << "-mc"
              << "0";
    // MEncoder's MPEG reader skips frames for A-V sync even with -mc 0; a DVD title keeps them all.
    if (readsMpegPipe(out) && !hasOption(out, "-noskip"))
        added << "-noskip";
    // The crop detection names no output: older MEncoders wrote "test.avi" then, 1.5 stops.
    if (!hasOption(out, "-o") && !commandFilesOf(out).input.isEmpty())
        out << "-o" << kDefaultOutput;
    return added + out;
}

bool readsMpegPipe(const QByteArrayList& args) {
    const qsizetype demuxer = valueIndexOf(args, "-demuxer");
    return commandFilesOf(args).input == "-" && demuxer >= 0 && args[demuxer] == "2";
}

} // namespace vireo::front
