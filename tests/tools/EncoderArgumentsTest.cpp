// The encoder front's translation of Vireo's command lines for the system's MEncoder 1.5.

#include "tools/encoder-front/EncoderArguments.h"
#include "tests/tools/MediaCheck.h"
#include "tools/encoder-front/AviHeader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo::front;

namespace {

// Splits at blanks as the script shell does; quotes are not needed in these cases.
QByteArrayList words(const char* text) {
    QByteArrayList list = QByteArray(text).split(' ');
    // Two blanks in a row make split() give an empty word, so "a  b" becomes "a", "", "b" and then
    // "a", "b". Case texts may therefore be spaced freely, but none of them can hold an empty
    // argument.
    list.removeAll(QByteArray());
    return list;
}

// The FourCC matters where an AVI's picture is copied: the translation then ends with "-ffourcc
// FMP4", unless the command names a FourCC itself.
const AviStream kVideo{AviStreamKind::Video, "FMP4"};
const AviStream kAudio{AviStreamKind::Audio, {}};
const InputFacts kNotAvi{};
// Unlike kNotAvi, the last member is set here. With no stream list to consult, "-aid 2" still has
// to become "-aid 1".
const InputFacts kOtherFile{false, {}, true};
const InputFacts kAviOneAudio{true, {kVideo, kAudio}};
const InputFacts kAviTwoAudio{true, {kVideo, kAudio, kAudio}};
// The audio streams stand at positions 0 and 2 with the picture between them. The translated
// number counts audio streams only, from zero, so the one at position 2 is expected as "-aid 1".
const InputFacts kAviAudioFirst{true, {kAudio, kVideo, kAudio}};
// The length is given because a plain literal would end at its first zero byte and leave the
// FourCC empty. Four zero bytes cannot be passed on as an option's value, so the copy case expects
// no -ffourcc at all.
const InputFacts kAviOddFourCC{true, {{AviStreamKind::Video, QByteArray("\0\0\0\0", 4)}, kAudio}};

// The name becomes part of the GoogleTest name, so it must be unique in the list and made of
// letters and digits. The args and the expected text both go through words().
struct TranslationCase {
    const char* name;
    const char* args;
    InputFacts input;
    const char* expected;
};

class TranslationTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, GivesTheCommandLineStockMEncoderNeeds) {
    const TranslationCase& c = GetParam();
    // Joining both sides with single blanks makes the order of words count but not the spacing of
    // the case texts, and a mismatch prints as two readable command lines.
    EXPECT_EQ(translateEncoderArguments(words(c.args), c.input).join(' '),
              words(c.expected).join(' '));
}

// In these cases "-mc 0" is put in front when sound is kept and no -mc is given. A first pass
// turns "-oac copy" into "-nosound" and so gets none. Divx4 options are rewritten for lavc:
// "q=5:pass=1:br=248" gives "vcodec=mpeg4:vpass=1:vbitrate=248", with q dropped. AVI input gets
// "-demuxer lavf" unless a demuxer is named, and then its -aid stays too. In the last case "-vf"
// is a subtitle name and "-oac" an output name; reading either as an option would change the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationTest,
    testing::Values(
        TranslationCase{
            "LavcSinglePassOfAnMp4",
            "in.mp4 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 -vf "
            "scale=320:240 -sws 9 -ovc lavc -lavcopts "
            "vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o o.avi",
            kNotAvi,
            "-mc 0 in.mp4 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 -vf "
            "scale=320:240 -sws 9 -ovc lavc -lavcopts "
            "vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o o.avi"},
        TranslationCase{"SubtitleFileNamedWithCommas",
                        "in.mp4 -sub /s/a,b,c.srt -nosound -ovc lavc -o o.avi", kNotAvi,
                        "in.mp4 -sub /s/a\\,b\\,c.srt -nosound -ovc lavc -o o.avi"},
        TranslationCase{"Divx4SinglePass",
                        "in.mp4 -oac copy -audio-preload 0.0 -vf scale=320:240 -ovc divx4 "
                        "-divx4opts q=5:br=248 -ffourcc DX50 -o o.avi",
                        kNotAvi,
                        "-mc 0 in.mp4 -oac copy -audio-preload 0.0 -vf scale=320:240 -ovc lavc "
                        "-lavcopts vcodec=mpeg4:vbitrate=248 -ffourcc DX50 -o o.avi"},
        TranslationCase{"Divx4FirstPassDropsTheCopiedAudio",
                        "in.mp4 -oac copy -vf scale=320:240 -ovc divx4 -divx4opts "
                        "q=5:pass=1:br=248 -ffourcc XVID -o o.avi",
                        kNotAvi,
                        "in.mp4 -nosound -vf scale=320:240 -ovc lavc -lavcopts "
                        "vcodec=mpeg4:vpass=1:vbitrate=248 -ffourcc XVID -o o.avi"},
        TranslationCase{"Divx4SecondPass",
                        "in.mp4 -oac mp3lame -ovc divx4 -divx4opts q=5:pass=2:br=100 -o o.avi",
                        kNotAvi,
                        "-mc 0 in.mp4 -oac mp3lame -ovc lavc -lavcopts "
                        "vcodec=mpeg4:vpass=2:vbitrate=100 -o o.avi"},
        TranslationCase{"Divx4WithoutItsOptions", "in.mp4 -nosound -ovc divx4 -o o.avi", kNotAvi,
                        "in.mp4 -nosound -ovc lavc -lavcopts vcodec=mpeg4 -o o.avi"},
        TranslationCase{"LavcFirstPass",
                        "in.mp4 -oac copy -ovc lavc -lavcopts "
                        "vcodec=mpeg4:turbo:vhq:vbitrate=248:vpass=1 -o o.avi",
                        kNotAvi,
                        "in.mp4 -nosound -ovc lavc -lavcopts "
                        "vcodec=mpeg4:turbo:vhq:vbitrate=248:vpass=1 -o o.avi"},
        TranslationCase{"XvidFirstPass",
                        "in.mp4 -oac copy -ovc xvid -xvidencopts "
                        "vhq=4:max_bframes=0:bitrate=248:pass=1 -ffourcc XVID -o o.avi",
                        kNotAvi,
                        "in.mp4 -nosound -ovc xvid -xvidencopts "
                        "vhq=4:max_bframes=0:bitrate=248:pass=1 -ffourcc XVID -o o.avi"},
        TranslationCase{"SecondPassKeepsTheCopiedAudio",
                        "in.mp4 -oac copy -ovc lavc -lavcopts vcodec=mpeg4:vpass=2 -o o.avi",
                        kNotAvi,
                        "-mc 0 in.mp4 -oac copy -ovc lavc -lavcopts vcodec=mpeg4:vpass=2 -o o.avi"},
        TranslationCase{
            "Deinterlace", "in.mp4 -nosound -vf lavcdeint,ivtc=1,scale=320:240 -ovc lavc -o o.avi",
            kNotAvi, "in.mp4 -nosound -vf pp=fd,ivtc=1,scale=320:240 -ovc lavc -o o.avi"},
        TranslationCase{"CropDetectionWithVmeAndNoOutput",
                        "in.mp4 -nosound -ofps 1 -endpos 100 -vf cropdetect -ovc lavc -lavcopts "
                        "vcodec=mpeg4:vme=0",
                        kNotAvi,
                        "in.mp4 -nosound -ofps 1 -endpos 100 -vf cropdetect -ovc lavc -lavcopts "
                        "vcodec=mpeg4 -o test.avi"},
        TranslationCase{"AviGetsTheLavfReader", "in.avi -oac mp3lame -ovc lavc -o o.avi",
                        kAviOneAudio, "-demuxer lavf -mc 0 in.avi -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{"AviSecondAudioStream", "in.avi -aid 2 -oac mp3lame -ovc lavc -o o.avi",
                        kAviTwoAudio,
                        "-demuxer lavf -mc 0 in.avi -aid 1 -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{"AviFirstAudioStream", "in.avi -aid 1 -oac mp3lame -ovc lavc -o o.avi",
                        kAviTwoAudio,
                        "-demuxer lavf -mc 0 in.avi -aid 0 -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{"AviAudioBeforeVideo", "in.avi -aid 2 -oac mp3lame -ovc lavc -o o.avi",
                        kAviAudioFirst,
                        "-demuxer lavf -mc 0 in.avi -aid 1 -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{"AviAudioIdOfNoAudioStreamStays",
                        "in.avi -aid 5 -oac mp3lame -ovc lavc -o o.avi", kAviTwoAudio,
                        "-demuxer lavf -mc 0 in.avi -aid 5 -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{"AviWithAGivenDemuxerIsLeftAlone",
                        "in.avi -demuxer avi -aid 2 -nosound -ovc lavc -o o.avi", kAviTwoAudio,
                        "in.avi -demuxer avi -aid 2 -nosound -ovc lavc -o o.avi"},
        TranslationCase{"RemuxOfAnAvi", "o.avi -ovc copy -oac copy -ffourcc DX50 -o o_.avi",
                        kAviOneAudio,
                        "-demuxer lavf -mc 0 o.avi -ovc copy -oac copy -ffourcc DX50 -o o_.avi"},
        TranslationCase{"VideoCopyOfAnAviKeepsItsFourCC", "in.avi -oac mp3lame -ovc copy -o o.avi",
                        kAviOneAudio,
                        "-demuxer lavf -mc 0 in.avi -oac mp3lame -ovc copy -o o.avi -ffourcc FMP4"},
        TranslationCase{"VideoCopyWithAGivenFourCC",
                        "in.avi -oac copy -ovc copy -ffourcc DX50 -o o.avi", kAviOneAudio,
                        "-demuxer lavf -mc 0 in.avi -oac copy -ovc copy -ffourcc DX50 -o o.avi"},
        TranslationCase{"VideoCopyOfAnUnreadableFourCC", "in.avi -nosound -ovc copy -o o.avi",
                        kAviOddFourCC, "-demuxer lavf in.avi -nosound -ovc copy -o o.avi"},
        TranslationCase{"GivenSyncCorrectionStays", "in.mp4 -mc 1 -oac copy -ovc copy -o o.avi",
                        kNotAvi, "in.mp4 -mc 1 -oac copy -ovc copy -o o.avi"},
        TranslationCase{"AudioStreamsOfOtherFilesCountFromZero",
                        "in.mkv -aid 2 -oac mp3lame -ovc lavc -o o.avi", kOtherFile,
                        "-mc 0 in.mkv -aid 1 -oac mp3lame -ovc lavc -o o.avi"},
        TranslationCase{
            "DvdPipe", "-oac mp3lame -demuxer 2 -vf scale=320:240 -ovc lavc -o o.avi -", kNotAvi,
            "-mc 0 -noskip -oac mp3lame -demuxer 2 -vf scale=320:240 -ovc lavc -o o.avi -"},
        TranslationCase{"OptionValuesAreNotMistakenForOptionNames",
                        "in.mp4 -sub -vf -nosound -ovc lavc -o -oac", kNotAvi,
                        "in.mp4 -sub -vf -nosound -ovc lavc -o -oac"}),
    [](const testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

TEST(CommandFiles, FindTheInputAmongOptionsWithAndWithoutValues) {
    // The input is the word that is neither an option nor an option's value. If -utf8 were thought
    // to take a value, it would swallow "-font" and leave "/f.ttf" looking like the input.
    const CommandFiles plain = commandFilesOf(
        words("/v/in.avi -utf8 -font /f.ttf -ss 5 -endpos 10 -nosound -ovc lavc -o /v/out.avi"));
    EXPECT_EQ(plain.input, "/v/in.avi");
    EXPECT_EQ(plain.output, "/v/out.avi");

    // The lone "-" at the end means standard input and must not be taken for an option, though it
    // starts with a dash. The 3 after -subfont-autoscale must be passed over as a value, while
    // -unicode has none.
    const CommandFiles piped = commandFilesOf(
        words("-subfont-autoscale 3 -unicode -font /f.ttf -demuxer 2 -vf scale=2:2 -o o.avi -"));
    EXPECT_EQ(piped.input, "-");
    EXPECT_EQ(piped.output, "o.avi");

    // Here "lavc" is the value of -ovc, so no word is left over and both names stay empty.
    const CommandFiles none = commandFilesOf(words("-nosound -ovc lavc"));
    EXPECT_TRUE(none.input.isEmpty());
    EXPECT_TRUE(none.output.isEmpty());
}

TEST(CommandFiles, KnowsWhichOptionsStandAlone) {
    // A new option belongs in one of these two lists: a wrong answer shifts how the words after it
    // are read. The streamed name tells which option failed.
    for (const char* flag : {"-nosound", "-utf8", "-unicode", "-flip-hebrew", "-noskip", "-v"})
        EXPECT_FALSE(optionTakesValue(flag)) << flag;
    for (const char* option :
         {"-o", "-aid", "-ss", "-endpos", "-demuxer", "-mc", "-subcp", "-font", "-ofps", "-sws",
          "-subfont-autoscale", "-subfont-text-scale", "-subfont-encoding", "-audio-preload"})
        EXPECT_TRUE(optionTakesValue(option)) << option;
}

// A minimal AVI header: RIFF AVI, LIST hdrl with avih, then one LIST strl per stream; a video
// stream's format chunk carries its FourCC.
QByteArray aviHeader(const QList<QByteArray>& streamTypes, bool oddJunk = false) {
    // RIFF stores its sizes with the lowest byte first: 1000, or 0x3E8, becomes E8 03 00 00.
    const auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (8 * i));
        return b;
    };
    const auto chunk = [&](const QByteArray& id, const QByteArray& body) {
        // The size field gives the body's length without padding, yet chunks start at even
        // offsets. A body of 3 bytes is thus stored with size 3 and one zero byte after it, 12
        // bytes in all with the id and the size.
        return id + le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, 0) : "");
    };
    QByteArray hdrl = "hdrl" + chunk("avih", QByteArray(56, 0));
    // The 3-byte chunk puts a padding byte before the first stream list. A reader that went by the
    // size alone would look for that list one byte too early.
    if (oddJunk)
        hdrl += chunk("JUNK", QByteArray(3, 'x'));
    for (const QByteArray& type : streamTypes) {
        // The FourCC stands 16 bytes into a video format of 40 bytes (16 + 4 + 20). The 18 bytes
        // for other streams hold no FourCC.
        const QByteArray format =
            type == "vids" ? QByteArray(16, 0) + "XVID" + QByteArray(20, 0) : QByteArray(18, 0);
        // A stream header begins with its four-letter type, which is what tells video, audio and
        // the rest apart; the other 52 bytes stay zero.
        hdrl +=
            chunk("LIST", "strl" + chunk("strh", type + QByteArray(52, 0)) + chunk("strf", format));
    }
    // The outer size is a fixed 1000, not the real length: a video and an audio stream make only
    // 326 bytes. The reader has to accept this, as it may be given just the start of a file.
    return "RIFF" + le32(1000) + "AVI " + chunk("LIST", hdrl) + chunk("LIST", "movi");
}

TEST(AviHeader, ListsTheStreamsInFileOrder) {
    using K = AviStreamKind;
    EXPECT_EQ(aviStreamsOf(aviHeader({"vids", "auds", "auds"})),
              (std::vector<AviStream>{{K::Video, "XVID"}, {K::Audio, {}}, {K::Audio, {}}}));
    EXPECT_EQ(aviStreamsOf(aviHeader({"auds", "vids", "txts"}, true)),
              (std::vector<AviStream>{{K::Audio, {}}, {K::Video, "XVID"}, {K::Other, {}}}));
    // A header without streams is a valid result holding an empty list, which differs from the
    // empty result a rejected header gives.
    EXPECT_EQ(aviStreamsOf(aviHeader({})), std::vector<AviStream>{});
}

TEST(AviHeader, ReadsFilesWrittenByFFmpeg) {
    QTemporaryDir dir;
    const QString avi = dir.filePath("two.avi");
    // The -map options fix the stream order as picture, first tone, second tone, which the
    // comparison below relies on.
    ASSERT_TRUE(
        vireo::test::makeClip({"-f",   "lavfi",      "-i",   "testsrc=size=64x48:rate=5:duration=1",
                               "-f",   "lavfi",      "-i",   "sine=duration=1",
                               "-f",   "lavfi",      "-i",   "sine=duration=1",
                               "-map", "0",          "-map", "1",
                               "-map", "2",          "-c:v", "mpeg4",
                               "-c:a", "libmp3lame", avi}));
    using K = AviStreamKind;
    // FFmpeg marks its MPEG-4 video in an AVI as FMP4 when no other tag is asked for.
    EXPECT_EQ(aviStreamsOfFile(avi),
              (std::vector<AviStream>{{K::Video, "FMP4"}, {K::Audio, {}}, {K::Audio, {}}}));
    // A folder and a missing file both give an empty result, not an empty list of streams.
    EXPECT_FALSE(aviStreamsOfFile(dir.path()));
    EXPECT_FALSE(aviStreamsOfFile(dir.filePath("missing.avi")));
}

TEST(AviHeader, RejectsWhatIsNoCompleteAviHeader) {
    const QByteArray good = aviHeader({"vids", "auds"});
    EXPECT_FALSE(aviStreamsOf(QByteArray()));
    // Bytes 8 to 11 name the kind of RIFF file. The change is made on a copy, since the later
    // checks need the good header.
    EXPECT_FALSE(aviStreamsOf(QByteArray(good).replace(8, 4, "WAVE")));
    // The list's content starts at byte 20 and claims 294 bytes, of which 40 are left here.
    EXPECT_FALSE(aviStreamsOf(good.left(60))); // the header list is cut short
    QByteArray oversized = good;
    // Bytes 16 to 19 are the list's size, lowest byte first. Setting the first and the last turns
    // 294 (0x126) into 0x7F0001FF, nearly 2 GB but still positive as a signed 32-bit number, so a
    // check for negative sizes alone would not reject it.
    oversized[16] = char(0xff); // hdrl claims more than there is
    oversized[19] = char(0x7f);
    EXPECT_FALSE(aviStreamsOf(oversized));
}

} // namespace
