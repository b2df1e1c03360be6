/*
 * Settles which font file and size the subtitles use. FntFile() reads the stored font and, when
 * there is none, tries a fixed list of families through fontFileOf(), which searches what
 * installedFonts() got from fc-list. The outcome goes to the store after a search, and to the
 * settings in either case.
 */
#include "app/SubtitleFont.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"

#include <QProcess>
#include <QRegularExpression>
#include <optional>

namespace vireo {

// Blocks the caller for up to 5 seconds. A program that cannot start, takes longer or exits with
// an error gives an empty list, which looks the same as no fonts installed.
QList<InstalledFont> installedFonts() {
    QProcess fcList;
    // The file last: a family name holds no tab, a path might.
    fcList.start(QStringLiteral("fc-list"),
                 {QStringLiteral("--format"), QStringLiteral("%{family}\t%{file}\n")});
    if (!fcList.waitForFinished(5000) || fcList.exitCode() != 0)
        return {};
    QList<InstalledFont> fonts;
    const QStringList lines =
        QString::fromLocal8Bit(fcList.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        // Several names are listed with commas between them, a comma within a name escaped.
        QStringList families;
        // The pattern splits at commas without a backslash before them: "A\,B,C" gives "A\,B" and
        // "C", and the replacement turns the first into "A,B".
        for (QString family :
             line.left(tab).split(QRegularExpression(QStringLiteral("(?<!\\\\),"))))
            families << family.replace(QLatin1String("\\,"), QLatin1String(","));
        fonts.append({families, line.mid(tab + 1)});
    }
    return fonts;
}

namespace {

// "Times New Roman" and "timesnewroman" both become "timesnewroman". Only the plain space is
// removed.
QString comparable(const QString& family) {
    QString text = family.toCaseFolded();
    text.remove(u' ');
    return text;
}

} // namespace

QString fontFileOf(const QList<InstalledFont>& fonts, const QString& family) {
    const QString wanted = comparable(family);
    QStringList files;
    for (const InstalledFont& font : fonts)
        for (const QString& name : font.families)
            if (comparable(name) == wanted) {
                files << font.file;
                // One matching name is enough; going on could list the same file twice.
                break;
            }
    // The regular face when the family has several.
    for (const QString& file : files)
        if (!file.contains(QLatin1String("Bold"), Qt::CaseInsensitive) &&
            !file.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
            return file;
    // With only bold or italic faces the first match is used; with no match at all value(0) gives
    // an empty string.
    return files.value(0);
}

QString FntFile(ValueStore& store, SettingsModel& settings,
                std::function<QString(const QString& family)> fontOf) {
    QString font = store.readString(kSettingsKey, storeNames::kFontFile).value_or(QString());
    // Being optional, it tells "not listed yet" from "listed and empty". A failed listing is thus
    // not repeated for each of the five families, which could take 5 times 5 seconds.
    std::optional<QList<InstalledFont>> installed;
    if (!fontOf)
        fontOf = [&installed](const QString& family) {
            if (!installed)
                installed = installedFonts();
            return fontFileOf(*installed, family);
        };
    if (font.isEmpty()) {
        for (const char* family :
             {"Arial", "Angsana New", "Cordia New", "Times New Roman", "Comic Sans MS"}) {
            font = fontOf(QLatin1String(family));
            if (!font.isEmpty())
                break;
        }
        // When no family is found the stored value is empty, so the next call searches again and
        // picks up a font installed since.
        store.writeString(kSettingsKey, storeNames::kFontFile, font);
    }
    settings.setFontFile(font);
    settings.setSubSize(
        store.readString(kSettingsKey, storeNames::kSubSize).value_or(QStringLiteral("auto")));
    return font;
}

} // namespace vireo
