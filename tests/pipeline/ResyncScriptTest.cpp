// The sync correction's script "Script.vcf" and its path escaping, and the player's rotation.

#include "pipeline/ResyncScript.h"
#include "pipeline/Playback.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// The expected texts are raw strings, so \xc3\xa9 stands for eight visible characters in the
// script and not for two bytes. The upper-case row expects the same codes as the lower-case one: É
// comes out as \xc3\xa9, the code of é, although its own UTF-8 bytes are c3 89.
TEST(FormaterVDub, DoublesBackslashesAndSpellsAccentedLettersAsUtf8Bytes) {
    const struct {
        const char16_t* in;
        const char* out;
    } cases[] = {
        {u"C:\\Vidéos\\Été.avi", R"(C:\\Vid\xc3\xa9os\\\xc3\xa9t\xc3\xa9.avi)"},
        {u"D:\\v\\Clip.AVI", R"(D:\\v\\Clip.AVI)"},
        {u"/home/anne/clip.avi", "/home/anne/clip.avi"},
        // Every letter of the table, in both cases; other accents stay as they are.
        {u"éèêëàîïùûüôöõñç", R"(\xc3\xa9\xc3\xa8\xc3\xaa\xc3\xab\xc3\xa0\xc3\xae\xc3\xaf)"
                             R"(\xc3\xb9\xc3\xbb\xc3\xbc\xc3\xb4\xc3\xb6\xc3\xb5\xc3\xb1\xc3\xa7)"},
        {u"ÉÈÊËÀÎÏÙÛÜÔÖÕÑÇ", R"(\xc3\xa9\xc3\xa8\xc3\xaa\xc3\xab\xc3\xa0\xc3\xae\xc3\xaf)"
                             R"(\xc3\xb9\xc3\xbb\xc3\xbc\xc3\xb4\xc3\xb6\xc3\xb5\xc3\xb1\xc3\xa7)"},
        {u"âá ø", "âá ø"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(formaterVDub(in), QString::fromUtf8(c.out)) << in.toStdString();
    }
}

// Compares the first script byte for byte, so the order of the commands, the CrLf ends and the one
// after the last line all count.
TEST(ResyncScript, WritesSeventeenCrLfLinesThatSaveBesideTheFile) {
    QTemporaryDir work;
    const QString dir = work.path() + u'/';
    ASSERT_TRUE(writeResyncScript(dir, QStringLiteral("D:\\v\\Clip.AVI")));
    QFile script(dir + "Script.vcf");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QByteArray expected = "VirtualDub.Open(\"D:\\\\v\\\\Clip.AVI\",\"\",0);\r\n"
                                "VirtualDub.audio.SetSource(1);\r\n"
                                "VirtualDub.audio.SetMode(0);\r\n"
                                "VirtualDub.audio.SetInterleave(1,500,1,0,0);\r\n"
                                "VirtualDub.audio.SetClipMode(1,1);\r\n"
                                "VirtualDub.audio.SetConversion(0,0,0,0,0);\r\n"
                                "VirtualDub.audio.SetCompression();\r\n"
                                "VirtualDub.video.SetDepth(24,24);\r\n"
                                "VirtualDub.video.SetMode(0);\r\n"
                                "VirtualDub.video.SetFrameRate(0,1);\r\n"
                                "VirtualDub.video.SetIVTC(0,0,-1,0);\r\n"
                                "VirtualDub.video.SetRange(0,0);\r\n"
                                "VirtualDub.video.SetCompression();\r\n"
                                "VirtualDub.video.filters.Clear();\r\n"
                                "VirtualDub.subset.Delete();\r\n"
                                "VirtualDub.SaveAVI(\"D:\\\\v\\\\Clip_resynched.avi\");\r\n"
                                "VirtualDub.Close();\r\n";
    EXPECT_EQ(script.readAll(), expected);

    // Rewritten for the next file, and every ".avi" of the path gets the new name.
    ASSERT_TRUE(writeResyncScript(dir, QStringLiteral("/films/a.avi.d/Sé.Avi")));
    const QStringList lines = resyncScriptLines(QStringLiteral("/films/a.avi.d/Sé.Avi"));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], R"(VirtualDub.Open("/films/a.avi.d/S\xc3\xa9.Avi","",0);)");
    EXPECT_EQ(lines[15],
              R"(VirtualDub.SaveAVI("/films/a_resynched.avi.d/S\xc3\xa9_resynched.avi");)");
    // Closed and opened again so that the read starts at the beginning of the rewritten file. Had
    // the second script been appended to the first, the count below would be 34.
    script.close();
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll().count("\r\n"), 17);

    // A working directory that cannot be written says so.
    EXPECT_FALSE(writeResyncScript(dir + "missing/", QStringLiteral("/a.avi")));
}

// The same rotation is given in two forms. The option string ends in a space so that more text can
// follow it directly, and it is empty for "Normal". The argument list has no empty entry in that
// case, and it keeps the path with its space as one argument without quotes.
TEST(Playback, TurnsThePictureBackTheOtherWay) {
    const struct {
        const char* orientation;
        const char* option;
        QStringList args;
    } cases[] = {
        {"Normal", "", {"/v/a b.avi"}},
        {"Droite", "-vf rotate=1 ", {"-vf", "rotate=1", "/v/a b.avi"}},
        {"Gauche", "-vf rotate=2 ", {"-vf", "rotate=2", "/v/a b.avi"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playbackRotation(c.orientation), c.option) << c.orientation;
        EXPECT_EQ(playerArguments(c.orientation, "/v/a b.avi"), c.args) << c.orientation;
    }
}

} // namespace
