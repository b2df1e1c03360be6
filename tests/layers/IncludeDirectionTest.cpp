// The folders are layers: each may include its own headers and those of the layers it stands
// on, never one above it. The table here is the one the README shows.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QMap<QString, QSet<QString>>& allowedIncludes() {
    static const QSet<QString> core = {"vocabulary", "platform", "settings",
                                       "lang",       "pipeline", "task"};
    static const QMap<QString, QSet<QString>> table = {
        {"vocabulary", {}},
        {"platform", {"vocabulary"}},
        {"media", {"vocabulary"}},
        {"settings", {"vocabulary", "platform"}},
        {"lang", {"vocabulary", "platform", "settings"}},
        {"pipeline", {"vocabulary", "platform", "settings"}},
        {"task", {"vocabulary", "platform", "media", "settings", "pipeline"}},
        // The small programs written into the working directory.
        {"launcher", {"vocabulary", "platform"}},
        {"tools", {"vocabulary", "platform"}},
        {"resources", {}},
        // The build's writer of the installed desktop files, from the desktop integration.
        {"desktop", {"vocabulary", "platform"}},
        // The fuzz targets feed outside input straight to each reader, whatever its layer.
        {"fuzz", {"vocabulary", "platform", "media", "settings", "lang", "pipeline", "task", "tools"}},
        // The front ends reach what a file holds through the task layer only.
        {"cli", core + QSet<QString>{"resources"}},
        {"app", core + QSet<QString>{"resources"}},
    };
    return table;
}

struct Include {
    QString file;
    int line;
    QString target;
};

QList<Include> projectIncludes(const QString& folder) {
    static const QRegularExpression include(R"(^\s*#\s*include\s+"([a-z]+)/)");
    QList<Include> found;
    QDirIterator it(QStringLiteral(VIREO_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            ++number;
            const auto m = include.match(QString::fromUtf8(line));
            if (m.hasMatch())
                found.append({path, number, m.captured(1)});
        }
    }
    return found;
}

TEST(Layers, EveryIncludeGoesDownTheStack) {
    for (auto it = allowedIncludes().begin(); it != allowedIncludes().end(); ++it) {
        ASSERT_TRUE(QDir(QStringLiteral(VIREO_SOURCE_DIR "/") + it.key()).exists())
            << it.key().toStdString();
        for (const Include& inc : projectIncludes(it.key()))
            EXPECT_TRUE(inc.target == it.key() || it->contains(inc.target))
                << inc.file.toStdString() << ":" << inc.line << " includes "
                << inc.target.toStdString() << "/, which " << it.key().toStdString()
                << "/ may not use";
    }
}

TEST(Layers, EveryFolderOfCodeHasItsPlaceInTheTable) {
    const QStringList folders =
        QDir(QStringLiteral(VIREO_SOURCE_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        // build/, build-sanitize/ and build-fuzz/ hold what the build generates, not our code.
        if (folder == "tests" || folder == "bench" || folder.startsWith(QLatin1String("build")) ||
            folder.startsWith('.'))
            continue;
        QDirIterator code(QStringLiteral(VIREO_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"},
                          QDir::Files, QDirIterator::Subdirectories);
        if (code.hasNext()) {
            EXPECT_TRUE(allowedIncludes().contains(folder))
                << folder.toStdString() << "/ holds code but no row of the layer table";
        }
    }
}

} // namespace
