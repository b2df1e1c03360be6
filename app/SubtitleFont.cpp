#include "app/SubtitleFont.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"

#include <QProcess>

namespace vireo {

QString installedFontFile(const QString& family) {
    QProcess fcList;
    // A pattern with the family lists only fonts of that family, where fc-match would answer
    // with whatever stands in for it.
    fcList.start(QStringLiteral("fc-list"),
                 {QStringLiteral("--format"), QStringLiteral("%{file}\n"),
                  QStringLiteral(":family=") + family});
    if (!fcList.waitForFinished(5000) || fcList.exitCode() != 0)
        return {};
    const QStringList files =
        QString::fromLocal8Bit(fcList.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The regular face when the family has several.
    for (const QString& file : files)
        if (!file.contains(QLatin1String("Bold"), Qt::CaseInsensitive) &&
            !file.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
            return file;
    return files.value(0);
}

QString FntFile(ValueStore& store, SettingsModel& settings,
                const std::function<QString(const QString& family)>& fontOf) {
    QString font = store.readString(kSettingsKey, storeNames::kFontFile).value_or(QString());
    if (font.isEmpty()) {
        for (const char* family :
             {"Arial", "Angsana New", "Cordia New", "Times New Roman", "Comic Sans MS"}) {
            font = fontOf(QLatin1String(family));
            if (!font.isEmpty())
                break;
        }
        store.writeString(kSettingsKey, storeNames::kFontFile, font);
    }
    settings.setFontFile(font);
    settings.setSubSize(
        store.readString(kSettingsKey, storeNames::kSubSize).value_or(QStringLiteral("auto")));
    return font;
}

} // namespace vireo
