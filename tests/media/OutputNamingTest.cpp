// Output names: the naming rule (list A) for one source, the outputs of several sources (list B)
// and after choosing an output (list C); choosing sources and outputs on the next task, with the
// existing-output warning and the chapter file moved along with the output.

#include "task/OutputNaming.h"
#include "settings/SettingsModel.h"
#include "task/ChapterFile.h"
#include "task/NextTask.h"
#include "task/SourceSelection.h"
#include "tests/helpers/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace vireo {
namespace {

TEST(OutputNamingTest, NamingRuleForOneSource) {
    const struct {
        const char* source;
        const char* output; // the output field: named by a DVD title, else empty
        const char* expected;
    } cases[] = {
        {"/v/clip.AVI", "", "/v/clip_PocketPC.avi"},
        {"/v/film.ogm", "", "/v/film_PocketPC.avi"},
        {"/v/a.rmvb", "", "/v/a_PocketPC.avi"},
        {"/v/a.mpeg", "", "/v/a_PocketPC.avi"},
        {"/v/a.Mp4", "", "/v/a_PocketPC.avi"},
        {"/v/b.asf", "", "/v/b_PocketPC.avi"},
        {"/dvd/VIDEO_TS/VTS_01_1.VOB", "", "/dvd/VIDEO_TS/VTS_01_1_PocketPC.avi"},
        {"/dvd/VIDEO_TS/VTS_01_1.VOB", "/dvd/VIDEO_TS/Holiday.avi",
         "/dvd/VIDEO_TS/Holiday_PocketPC.avi"},
        // Only the file name's own extension counts; folders keep their names.
        {"/v/a.avi.mkv", "", "/v/a.avi_PocketPC.avi"},
        {"/v/Film.Part.MPG", "", "/v/Film.Part_PocketPC.avi"},
        {"/films.avi/rips.dv/clip.mov", "", "/films.avi/rips.dv/clip_PocketPC.avi"},
        {"/m/x.ogm.d/a.ogm", "", "/m/x.ogm.d/a_PocketPC.avi"},
        {"/d/VIDEO_TS/VTS_01_1.VOB", "/films.avi/Holiday.avi", "/films.avi/Holiday_PocketPC.avi"},
        // Backslashes are part of the name.
        {"/v/a\\b.avi", "", "/v/a\\b_PocketPC.avi"},
        {"/v/a\\\\b.avi", "", "/v/a\\\\b_PocketPC.avi"},
        {"/v/ab\\.avi", "", "/v/ab\\_PocketPC.avi"},
        // Today's containers, sound-only ones too, go the same way.
        {"/v/clip.webm", "", "/v/clip_PocketPC.avi"},
        {"/v/clip.3gp", "", "/v/clip_PocketPC.avi"},
        {"/v/clip.M2TS", "", "/v/clip_PocketPC.avi"},
        {"/v/clip.mp3", "", "/v/clip_PocketPC.avi"},
        {"/v/clip.m4a", "", "/v/clip_PocketPC.avi"},
        // No known extension: the name stays as it is (the per-source outputs add one).
        {"/v/clip.xyz", "", "/v/clip.xyz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposeOutputName(c.source, c.output, "PocketPC"), c.expected) << c.source;
}

TEST(OutputNamingTest, ListsDifferAsTheirUsesNeed) {
    const auto has = [](std::span<const char* const> list, const char* extension) {
        return std::any_of(list.begin(), list.end(),
                           [&](const char* e) { return QLatin1String(e) == extension; });
    };
    // .vob only where a DVD title can be among the sources; today's containers and .asf in all.
    EXPECT_TRUE(has(sourceChoiceExtensions(), ".vob"));
    EXPECT_FALSE(has(outputChoiceExtensions(), ".vob"));
    for (const char* extension : {".asf", ".webm", ".m4v", ".mts", ".m2ts", ".ts", ".3gp", ".3g2",
                                  ".flv", ".f4v", ".wmv", ".mxf", ".ogv", ".mp3", ".m4a", ".ogm"})
        for (const auto& list :
             {namingRuleExtensions(), sourceChoiceExtensions(), outputChoiceExtensions()})
            EXPECT_TRUE(has(list, extension) || (list.data() == namingRuleExtensions().data() &&
                                                 QLatin1String(extension) == ".ogm"))
                << extension;
}

TEST(OutputNamingTest, OutputsInAFolderDropTheirListsExtensions) {
    const struct {
        const char* source;
        std::span<const char* const> list;
        const char* expected;
    } cases[] = {
        {"/y/b.mov", sourceChoiceExtensions(), "/x/b_S.avi"},
        {"/y/b.OGM", sourceChoiceExtensions(), "/x/b_S.avi"},
        {"/y/b.asf", sourceChoiceExtensions(), "/x/b_S.avi"},
        {"/y/b.webm", sourceChoiceExtensions(), "/x/b_S.avi"},
        {"/y/VTS_01_1.vob", sourceChoiceExtensions(), "/x/VTS_01_1_S.avi"},
        {"/y/VTS_01_1.vob", outputChoiceExtensions(), "/x/VTS_01_1.vob_S.avi"},
        {"/y/b.mpeg", outputChoiceExtensions(), "/x/b_S.avi"},
        {"/y/clip.3gp", outputChoiceExtensions(), "/x/clip_S.avi"},
        {"/y/clip.xyz", outputChoiceExtensions(), "/x/clip.xyz_S.avi"},
        {"/y.avi/b.avi.mkv", sourceChoiceExtensions(), "/x/b.avi_S.avi"},
        {"/y/b.Part.AVI", outputChoiceExtensions(), "/x/b.Part_S.avi"},
        {"/y/a\\b.avi", sourceChoiceExtensions(), "/x/a\\b_S.avi"},
        {"/y/a\\\\b.avi", sourceChoiceExtensions(), "/x/a\\\\b_S.avi"},
        {"/y/ab\\.avi", outputChoiceExtensions(), "/x/ab\\_S.avi"},
        {"\\\\srv\\share\\b.avi", sourceChoiceExtensions(), "/x/b_S.avi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outputInFolder("/x", c.source, "S", c.list), c.expected) << c.source;
    EXPECT_EQ(outputInFolder("/", "/y/a.avi", "S", sourceChoiceExtensions()), "/a_S.avi");
    // A folder whose name ends in a backslash still needs its separator; a network folder not.
    EXPECT_EQ(outputInFolder("/x/a\\", "/y/b.avi", "S", sourceChoiceExtensions()),
              "/x/a\\/b_S.avi");
    EXPECT_EQ(outputInFolder("\\\\srv\\share\\", "/y/b.avi", "S", sourceChoiceExtensions()),
              "\\\\srv\\share\\b_S.avi");
}

struct NoteWarnings : SourceQuestions {
    QStringList warned;
    bool useSubtitleFile(const QString&) override { return false; }
    std::optional<int> chooseAudioStream(const QStringList&) override { return std::nullopt; }
    void warnExistingOutput(const QString& path) override { warned << path; }
};

class SourceSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.setDevice("PDA");
        settings.applyDeviceUpdate();
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void touch(const QString& name, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray contentOf(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    SettingsModel settings;
    NextTask task{settings};
    NoteWarnings questions;
};

TEST_F(SourceSelectionTest, SeveralSourcesGoBesideTheFirst) {
    const QStringList sources{path("x/a.mpg"), path("y/b.mov")};
    ASSERT_TRUE(chooseSources(task, sources, m_dir.path(), questions).opened);
    EXPECT_EQ(task.sources, sources);
    EXPECT_EQ(task.sourcesText(), sources.join(" ; "));
    EXPECT_EQ(task.outputField, path("x/a_PocketPC.avi"));
    EXPECT_EQ(task.outputs, QStringList({path("x/a_PocketPC.avi"), path("x/b_PocketPC.avi")}));
    EXPECT_EQ(task.outputsText, task.outputs.join(" ; "));
    EXPECT_TRUE(questions.warned.isEmpty());

    // A chosen output with several sources: its folder, list C.
    chooseOutput(task, path("out/whatever.avi"), questions);
    EXPECT_EQ(task.outputField, path("out/whatever.avi"));
    EXPECT_EQ(task.outputFolder, path("out"));
    EXPECT_EQ(task.outputs, QStringList({path("out/a_PocketPC.avi"), path("out/b_PocketPC.avi")}));
    EXPECT_EQ(task.outputsText, task.outputs.join(" ; "));
}

TEST_F(SourceSelectionTest, OneSourceTakesTheChosenOutputItself) {
    ASSERT_TRUE(chooseSources(task, {path("v/clip.AVI")}, m_dir.path(), questions).opened);
    EXPECT_EQ(task.outputs, QStringList{path("v/clip_PocketPC.avi")});

    touch("e/out.avi");
    chooseOutput(task, path("e/out.avi"), questions);
    EXPECT_EQ(task.outputs, QStringList{path("e/out.avi")});
    EXPECT_EQ(task.outputsText, path("e/out.avi"));
    EXPECT_EQ(questions.warned, QStringList{path("e/out.avi")});

    // An output field too short to be a path empties what is shown.
    chooseOutput(task, "x", questions);
    EXPECT_EQ(task.outputsText, "");
}

TEST_F(SourceSelectionTest, ExistingProposedOutputIsWarnedAbout) {
    touch("v/clip_PocketPC.avi");
    ASSERT_TRUE(chooseSources(task, {path("v/clip.avi")}, m_dir.path(), questions).opened);
    EXPECT_EQ(questions.warned, QStringList{path("v/clip_PocketPC.avi")});
}

TEST_F(SourceSelectionTest, TheFileAContainerStepLeavesIsWarnedAboutToo) {
    // On an Archos the finished file is the copy "_Archos_.avi"; the encoded name is gone.
    settings.setDevice("Archos AV100/AV300 series");
    settings.applyDeviceUpdate();
    touch("v/clip_Archos_.avi");
    ASSERT_TRUE(chooseSources(task, {path("v/clip.avi")}, m_dir.path(), questions).opened);
    ASSERT_EQ(task.outputField, path("v/clip_Archos.avi"));
    EXPECT_EQ(questions.warned, QStringList{path("v/clip_Archos_.avi")});

    touch("e/mine_.avi");
    chooseOutput(task, path("e/mine.avi"), questions);
    EXPECT_EQ(questions.warned.last(), path("e/mine_.avi"));
}

TEST_F(SourceSelectionTest, OutputChosenBeforeAnySourceLeavesTheListsAlone) {
    task.outputsText = "shown";
    chooseOutput(task, path("e/out.avi"), questions);
    EXPECT_TRUE(task.outputs.isEmpty());
    EXPECT_EQ(task.outputsText, "shown");
    EXPECT_EQ(task.outputField, path("e/out.avi"));
}

TEST_F(SourceSelectionTest, ChapterFileFollowsTheOutput) {
    task.setOutputField(path("v/Film_PocketPC.AVI"));
    touch("v/Film_PocketPC.chap", "chapters");
    QDir().mkpath(path("w"));
    chooseOutput(task, path("w/Other.avi"), questions);
    EXPECT_FALSE(QFile::exists(path("v/Film_PocketPC.chap")));
    EXPECT_EQ(contentOf("w/Other.chap"), "chapters");

    // An ".ogm" output has a chapter file too.
    task.setOutputField(path("w/Other.avi"));
    chooseOutput(task, path("w/Third.ogm"), questions);
    EXPECT_EQ(contentOf("w/Third.chap"), "chapters");
}

TEST_F(SourceSelectionTest, FileThatIsTheOutputItselfIsNeverMovedAsAChapterFile) {
    // The old output has neither ".avi" nor ".ogm": its chapter-file name is its own name.
    touch("v/holiday.mp4", "the user's film");
    task.setOutputField(path("v/holiday.mp4"));
    chooseOutput(task, path("v/holiday_PocketPC.avi"), questions);
    EXPECT_EQ(contentOf("v/holiday.mp4"), "the user's film");
    EXPECT_FALSE(QFile::exists(path("v/holiday_PocketPC.chap")));

    // Nor is a chapter file moved onto a new output named that way.
    touch("v/a.chap", "chapters");
    task.setOutputField(path("v/a.avi"));
    chooseOutput(task, path("v/b.mkv"), questions);
    EXPECT_EQ(contentOf("v/a.chap"), "chapters");
    EXPECT_FALSE(QFile::exists(path("v/b.mkv")));

    // And an existing chapter file of the new output is not replaced.
    touch("v/c.chap", "other chapters");
    task.setOutputField(path("v/a.avi"));
    chooseOutput(task, path("v/c.avi"), questions);
    EXPECT_EQ(contentOf("v/c.chap"), "other chapters");
    EXPECT_EQ(contentOf("v/a.chap"), "chapters");
}

} // namespace
} // namespace vireo
