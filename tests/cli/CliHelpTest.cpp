// Help, version and the end of the options, as a terminal user tries them first.

#include "tests/helpers/RunProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using vireo::test::vireoCli;

namespace {

const QStringList kCommands = {"add",   "convert", "run",    "resume", "devices",
                               "probe", "options", "script", "store"};

// The version CMake gives the project.
QString projectVersion() {
    QFile lists(VIREO_SOURCE_DIR "/CMakeLists.txt");
    if (!lists.open(QIODevice::ReadOnly))
        return {};
    const auto m = QRegularExpression(R"(project\(\w+ VERSION ([0-9.]+))")
                       .match(QString::fromUtf8(lists.readAll()));
    return m.captured(1);
}

} // namespace

TEST(CliHelp, HelpNamesEveryCommandAndTheScaleOfEverySlider) {
    for (const char* asked : {"--help", "-h", "help"}) {
        SCOPED_TRACE(asked);
        const auto r = vireoCli({asked});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.err.isEmpty());
        for (const QString& command : kCommands)
            EXPECT_TRUE(r.out.contains(QRegularExpression("\n  " + command + "[ \n]")))
                << command.toStdString();
        for (const char* slider :
             {"--video-quality N   0 to the device's maximum (20, 36 or 199)",
              "--audio-quality N   1 to the device's maximum (6, 7 or 9)",
              "9  44 KHz - 16 bits - Stereo (192 kbps)", "--brightness N      0 to 80 (default 6)",
              "--colours N         0 to 72 (default 36)", "--contrast N        0 to 60 (default 0)",
              "--volume N          0 to 360 (default 0): a gain of N/4 dB"})
            EXPECT_TRUE(r.out.contains(slider)) << slider;
    }
}

TEST(CliHelp, HelpAfterACommandIsThatCommandsAndDoesNothingElse) {
    for (const QString& command : kCommands) {
        // Sources and a list after the command: help wins, nothing is read or written.
        for (const QStringList& args :
             {QStringList{command, "--help"}, QStringList{command, "missing.avi", "-h"},
              QStringList{"help", command}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const auto r = vireoCli(args);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QRegularExpression("^Usage:\n  " + command + "[ \n]")))
                << r.out.toStdString();
            EXPECT_FALSE(r.out.contains("Device:"));
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
    // Only add and convert take the sliders.
    EXPECT_TRUE(vireoCli({"add", "--help"}).out.contains("--volume N"));
    EXPECT_FALSE(vireoCli({"run", "--help"}).out.contains("--volume N"));
}

TEST(CliHelp, VersionIsTheProjects) {
    const QString version = projectVersion();
    ASSERT_FALSE(version.isEmpty());
    const auto r = vireoCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "vireo-cli " + version + "\n");
}

TEST(CliHelp, DoubleDashEndsTheOptions) {
    // After "--" even "--help" is a file name, and the probe looks for it.
    const auto file = vireoCli({"probe", "--", "--help"});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_TRUE(file.err.contains("--help: FILE NOT FOUND")) << file.err.toStdString();
    // Before it, a dash word nobody takes is an unknown option, with the way out named.
    const auto option = vireoCli({"probe", "-x.avi"});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_TRUE(option.err.contains("unknown option -x.avi (a file whose name starts with - goes "
                                    "after --)"))
        << option.err.toStdString();
    // A switch list ends at a short option too.
    const auto record = vireoCli({"options",
                                  "/v/a.avi,/v/b.avi,12-22050-24- -Mono-5400-25.000-"
                                  "DIV3-0-0-36- - - -0,320x240,6,100",
                                  "--switch", "XviD", "-o", "x"});
    EXPECT_EQ(record.exitCode, 2);
    EXPECT_TRUE(record.err.contains("unknown option -o")) << record.err.toStdString();
}
