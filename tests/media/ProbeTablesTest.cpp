/*
 * Checks the small lookups and calculations behind the probe on their own, mostly with literal
 * inputs: compressor names by FourCC, the text of a numeric compression code, wave format tag
 * names, GetMin and the frame rate read from a file's header. The lookup tests walk tables of
 * input and expected text, and print the input when a case fails. The frame rate tests need real
 * files, so their fixture writes small ones with chosen numbers at fixed offsets; one case also
 * reads a clip made by ffmpeg.
 */
#include "media/FourCC.h"
#include "media/FrameRate.h"
#include "task/GetMin.h"
#include "media/WaveFormatTags.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/ProbeClips.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace vireo {
namespace {

// The code must have its four characters: "rle " with its blank is found, "rle" is not. Unlisted
// and empty codes give "Unknown Codec" rather than an empty text.
TEST(ProbeFourCC, CompressorNamesWhateverTheCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"XVID", "XviD MPEG4"},
        {"abcd", "Unknown Codec"},
        {"dx50", "DivX 5"},
        {"Div5", "DivX 5"},
        {"DIV3", "DivX 3"},
        {"divx", "DivX"},
        {"MP4S", "MS MPEG-4"},
        {"m4s2", "MS ISO MPEG4 V2"},
        {"mp4v", "Media Excel MPEG4 Video"},
        {"gpeg", "Motion JPEG"},
        {"3iv2", "Video Codec Used - 3IVX"},
        {"aflc", "Video Codec Used - Autodesk Animator"},
        {"asv1", "Video Codec Used - ASUS Video"},
        {"asv2", "ASUS Video 2"},
        {"rle ", "Run Length Encoded"},
        {"rle", "Unknown Codec"},
        {"h264", "Intel Conferencing"},
        {"iv32", "Intel Indeo 3.2"},
        {"iv39", "Intel Indeo 3"},
        {"iv40", "Intel Indeo 4.1 Interactive"},
        {"mtx9", "Matrox MJPEG Variant"},
        {"nvt5", "Nvidia Texture Format"},
        {"XWV0", "XiWave Video"},
        {"rv30", "Real Video 8"},
        {"", "Unknown Codec"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(EvalFourCC(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
}

// Pins the table's shape, so an entry added, dropped or mistyped by accident is noticed; a
// deliberate change has to update these numbers. There are fewer names than keys because several
// codes share one, as dx50 and div5 both give "DivX 5".
TEST(ProbeFourCC, TableHasItsKeysAndNames) {
    QSet<QByteArray> keys;
    QSet<QByteArray> names;
    int prefixed = 0;
    for (const FourCCName& entry : fourCCNames()) {
        const QByteArray key(entry.key);
        EXPECT_EQ(key.size(), 4) << entry.key;
        EXPECT_EQ(key, key.toLower()) << entry.key;
        keys.insert(key);
        names.insert(entry.name);
        if (QByteArray(entry.name).startsWith("Video Codec Used - "))
            ++prefixed;
    }
    EXPECT_EQ(fourCCNames().size(), 271u);
    EXPECT_EQ(keys.size(), 271); // no key twice
    EXPECT_EQ(names.size(), 185);
    EXPECT_EQ(prefixed, 12);
    EXPECT_STREQ(fourCCNames().front().key, "3iv1");
    EXPECT_STREQ(fourCCNames().back().key, "zygo");
}

// Codes 0 to 3 have fixed names; others are read as characters from the lowest byte up. 0x41420000
// gives an empty text although its upper bytes are letters, because its lowest byte is already
// zero. 4 has no name and comes out as that single byte.
TEST(ProbeFourCC, TextOfACompressionCode) {
    const std::pair<quint32, const char*> cases[] = {
        {0, "RGB"},         {1, "RLE8"},          {2, "RLE4"},
        {3, "BITFIELDS"},   {0x30355844, "DX50"}, // bytes D, X, 5, 0, least significant first
        {0x00004241, "AB"},                       // cut at the first zero byte
        {0x41420000, ""},   {4, "\x04"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(fourCCText(code), QString::fromLatin1(text)) << code;
}

// Different tags may share a name, as 0x0062 and 0x0075 do. Tag 0 is unknown like any unlisted
// number.
TEST(ProbeWaveFormatTags, NamesAndUnknown) {
    const std::pair<quint32, const char*> cases[] = {
        {0x0001, "PCM"},     {0x0050, "MPEG"},    {0x0055, "MPEGLAYER3"}, {0x0062, "VOXWARE"},
        {0x0075, "VOXWARE"}, {0x003A, "ECHOSC3"}, {0x1400, "NORRIS"},     {0x00FF, "Unknown"},
        {0x2000, "Unknown"}, {0x0000, "Unknown"},
    };
    for (const auto& [tag, name] : cases)
        EXPECT_EQ(waveFormatTagName(tag), QLatin1String(name)) << tag;
}

TEST(ProbeHelpers, GetMinTakesBOnlyWhenAIsLarger) {
    EXPECT_EQ(GetMin(3, 5), 3);
    EXPECT_EQ(GetMin(5, 3), 3);
    EXPECT_EQ(GetMin(-7, -7), -7);
    EXPECT_EQ(GetMin(-1, -20), -20);
}

class ProbeFrameRate : public ::testing::Test {
  protected:
    // A file of the given size with scale and rate at bytes 128 and 132 when it is long enough.
    QString header(const char* name, qint32 scale, qint32 rate, int size = 200) {
        // With 'x' everywhere else, scale and rate read from the filler would be equal, a ratio of
        // 1 that no case expects.
        QByteArray bytes(size, 'x');
        // 136 is where the four-byte rate at 132 ends. In a shorter buffer the writes would run
        // past its end, so scale and rate are then left out.
        if (size >= 136) {
            qToLittleEndian(scale, bytes.data() + 128);
            qToLittleEndian(rate, bytes.data() + 132);
        }
        // The QFile closes when the function returns, so the bytes are written out before the
        // caller hands the path to getFrameRate.
        const QString path = QDir(folder.path()).filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder;
};

// The result has four decimals: 24000 / 1001 is 23.97602…, hence "23.9760". The "exact" file ends
// right after the rate, the shortest that can be read, and gives 136 / 8 = 17.
TEST_F(ProbeFrameRate, RateOverScaleOfTheFirstStreamHeader) {
    const QString clip = test::probeClip(QStringLiteral("mpeg4-mp3.avi"));
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_EQ(getFrameRate(clip), u"29.9700"); // ffmpeg wrote 30000/1001

    EXPECT_EQ(getFrameRate(header("ntsc", 1001, 30000)), u"29.9700");
    EXPECT_EQ(getFrameRate(header("film", 1001, 24000)), u"23.9760");
    EXPECT_EQ(getFrameRate(header("pal", 1, 25)), u"25.0000");
    EXPECT_EQ(getFrameRate(header("exact", 8, 136, 136)), u"17.0000");
}

// The default has three decimals where a calculated rate has four, so "25.000" cannot be mistaken
// for a rate of 25 read from the file. At 135 bytes the file lacks just the last byte of the rate;
// a scale of zero must not be divided by.
TEST_F(ProbeFrameRate, UnreadableShortOrZeroScaleGivesTheDefault) {
    EXPECT_EQ(getFrameRate(header("short", 1, 25, 100)), u"25.000");
    EXPECT_EQ(getFrameRate(header("almost", 1, 25, 135)), u"25.000");
    EXPECT_EQ(getFrameRate(header("zero", 0, 25)), u"25.000");
    EXPECT_EQ(getFrameRate(QDir(folder.path()).filePath(QStringLiteral("missing.avi"))), u"25.000");
    EXPECT_EQ(getFrameRate(folder.path()), u"25.000");
}

} // namespace
} // namespace vireo
