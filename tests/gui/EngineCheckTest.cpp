// The start-up check of the engine, against the real ffmpeg and against stand-ins for an ffmpeg
// that lacks a part, fails or is not there: what is missing is told, and told once.

#include "app/EngineCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// What the check tells with this folder first on the PATH (none: the PATH as it is).
std::pair<QStringList, int> check(const QString& folder) {
    const QByteArray path = qgetenv("PATH");
    if (!folder.isEmpty())
        qputenv("PATH",
                folder == u"-" ? QByteArray("/nonexistent") : (folder + u':').toUtf8() + path);
    EngineCheck engine;
    QStringList missing;
    int told = 0;
    QObject::connect(&engine, &EngineCheck::finished, [&](const QStringList& said) {
        missing = said;
        ++told;
    });
    engine.start();
    qputenv("PATH", path);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < (told ? 300 : 20000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return {missing, told};
}

void writeScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + text + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(EngineCheck, TellsWhatTheEngineLacksOnce) {
    QTemporaryDir noXvid, failing, silent;
    writeScript(noXvid.filePath("ffmpeg"), "/usr/bin/env -i PATH=/usr/bin:/bin ffmpeg \"$@\" | "
                                           "grep -v libxvid");
    writeScript(failing.filePath("ffmpeg"), "exit 127");
    writeScript(silent.filePath("ffmpeg"), "exit 0");
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {noXvid.path(), {"libxvid"}},
        {failing.path(), {"ffmpeg"}},
        {silent.path(), {"ffmpeg"}},
        {"-", {"ffmpeg"}},
    };
    for (const auto& [folder, expected] : cases) {
        const auto [missing, told] = check(folder);
        EXPECT_EQ(told, 1) << folder.toStdString();
        EXPECT_EQ(missing, expected) << folder.toStdString();
    }
}
