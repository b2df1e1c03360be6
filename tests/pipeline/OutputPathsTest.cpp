// The names a task's output takes on its way through the script: the ".ogm" output encoded as
// ".avi" (fich) and the re-muxed final file. Only the file name's extension changes; folders
// named like files keep their names, and the re-muxed name is never the encoded one.

#include "pipeline/EncodingScript.h"
#include "tests/helpers/QtPrinters.h"
#include "vocabulary/FieldHelpers.h"

#include <gtest/gtest.h>

using namespace vireo;

namespace {

TEST(OutputPaths, OgmOutputIsEncodedAsAvi) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Films.avi/clip.avi", "/home/u/Films.avi/clip.avi"},
        {"/m/x.ogm.d/a.ogm", "/m/x.ogm.d/a.avi"},
        {"/m/x.ogm.d/a.OGM", "/m/x.ogm.d/a.avi"},
        {"/m/a.ogm.mkv", "/m/a.ogm.mkv"},
        {"/m/rips.ogm/noext", "/m/rips.ogm/noext"},
        {"/m/a\\b.ogm", "/m/a\\b.avi"},
        {"/m/a,b.ogm", "/m/a,b.avi"},
    };
    for (const auto& [output, fich] : cases) {
        TaskRecord r = makePlainRecord("/v/clip.avi", output, TaskValues{});
        r.endPercent = "100";
        EXPECT_EQ(outputPathOf(r), QString::fromUtf8(fich)) << output;
    }
}

TEST(OutputPaths, RemuxedNameIsAnotherFileBesideTheEncodedOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Films.avi/clip.avi", "/home/u/Films.avi/clip_.avi"},
        {"/o/c_H340.AVI", "/o/c_H340_.avi"},
        {"/m/a.avi.avi", "/m/a.avi_.avi"},
        {"/m/rips.dv/a.dv", "/m/rips.dv/a_.dv"},
        {"/m/x.mp4", "/m/x_.mp4"},
        {"/m/x.avi.d/x", "/m/x.avi.d/x_"},
        {"/v/a\\b.avi", "/v/a\\b_.avi"},
    };
    for (const auto& [fich, remuxed] : cases) {
        EXPECT_EQ(remuxedPath(fich), QString::fromUtf8(remuxed)) << fich;
        EXPECT_EQ(ReductionChemin(remuxedPath(fich)), ReductionChemin(fich)) << fich;
    }

    // The script's container step writes that name.
    TaskRecord r = makePlainRecord("/v/c.avi", "/home/u/Films.avi/c_H340.avi", TaskValues{});
    r.endPercent = "100";
    EncodeContext c;
    c.device = "iRiver H340";
    const QStringList lines =
        buildEncodingScript(r, assembleEncoderOptions(r, c), planScript(r, c, false, 0));
    EXPECT_TRUE(lines.join('\n').contains(" -o \"/home/u/Films.avi/c_H340_.avi\" >> 1.txt"))
        << lines.join('\n').toStdString();
}

} // namespace
