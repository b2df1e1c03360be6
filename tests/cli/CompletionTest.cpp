// The bash completion file, sourced by bash and called as bash calls it on Tab, against the
// built vireo-cli (which gives it the device names).

#include "tests/helpers/RunProgram.h"

#include <gtest/gtest.h>

using vireo::test::runProgram;

namespace {

// What the completion offers for the words typed so far, the last one being completed.
QStringList complete(const QStringList& typed) {
    QString words = QStringLiteral("'" VIREO_BUILD_DIR "/cli/vireo-cli'");
    for (const QString& word : typed)
        words += " '" + QString(word).replace("'", "'\\''") + "'";
    const QString script =
        QStringLiteral("source '" VIREO_SOURCE_DIR "/cli/completion/vireo-cli.bash' || exit 3\n"
                       "COMP_WORDS=(%1); COMP_CWORD=%2\n"
                       "_vireo_cli\n"
                       "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
            .arg(words)
            .arg(typed.size());
    const auto r = runProgram("bash", {"-c", script});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    QStringList offered = r.out.split('\n', Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

TEST(Completion, OffersCommandsOptionsDeviceNamesAndKeys) {
    const struct {
        QStringList typed;
        QStringList offered;
    } cases[] = {
        {{"ru"}, {"run"}},
        {{"re"}, {"resume"}},
        {{"--v"}, {"--version"}},
        {{"run", "list.vireo", "--q"}, {"--quiet"}},
        {{"convert", "a.avi", "--pro"}, {"--progress=json"}},
        {{"probe", "--j"}, {"--json"}},
        {{"store", "d"}, {"delete", "dump"}},
        // Device names come from vireo-cli, in any case, escaped or inside the quote typed.
        {{"run", "--device", "tung"}, {"Tungsten\\ T3"}},
        {{"add", "x.avi", "--device", "\"VGA"}, {"\"VGA (e800)\""}},
        {{"convert", "--device", "Archos\\ AV4"}, {"Archos\\ AV400\\ series"}},
        {{"run", "--device", "iriver"}, {"iRiver\\ H340", "iRiver\\ PMP100"}},
        // Switch keys, as many as follow --switch.
        {{"run", "l.vireo", "--switch", "2pass", "De"}, {"Deinterlace"}},
        {{"run", "--orientation", "l"}, {"left"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(c.typed), c.offered) << c.typed.join(' ').toStdString();
}

TEST(Completion, EveryDeviceNameIsOffered) {
    const auto listed = runProgram(VIREO_BUILD_DIR "/cli/vireo-cli", {"devices", "--names"});
    ASSERT_EQ(listed.exitCode, 0);
    QStringList names = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(names.size(), 14);
    for (QString& name : names)
        name = '"' + name + '"';
    names.sort();
    EXPECT_EQ(complete({"run", "--device", "\""}), names);
}

} // namespace
