/*
 * Rewords the player link's caption by replacing known phrases, and finds the address to open by
 * searching the caption's text. The two halves share no state except the caption and the site
 * name, so a change of wording here must keep the words that the target lookup searches for.
 */
#include "app/PlayerLink.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"

namespace vireo {

namespace {

const QString kDownload = QStringLiteral("Download");
const QString kDownloadFr = QString::fromUtf8("T\u00e9l\u00e9chargez");
const QString kPlayerFor = QStringLiteral(", the recommended player for your ");
const QString kPlayerForFr = QStringLiteral(", pour lire les DivX sur votre ");

// A value that is absent from the settings key reads as an empty string.
QString setting(const ValueStore& store, const char* name) {
    return store.readString(kSettingsKey, QLatin1String(name)).value_or(QString());
}

} // namespace

PlayerLinkAddresses PlayerLinkAddresses::fromSettings(const ValueStore& store) {
    PlayerLinkAddresses a;
    a.siteName = setting(store, "SiteName");
    a.site = setting(store, "SiteAddress");
    a.player = setting(store, "PlayerAddress");
    a.archosForum = setting(store, "ArchosForumAddress");
    a.gemsoc = setting(store, "GemsocAddress");
    a.archos = setting(store, "ArchosAddress");
    return a;
}

QString playerCaptionForLanguage(const QString& caption, const QString& language,
                                 const QString& siteName) {
    QString text = caption;
    // The phrases go to English first, whatever language they were in, so every language other
    // than French ends with the English wording.
    text.replace(kDownloadFr, kDownload, Qt::CaseInsensitive);
    text.replace(kPlayerForFr, kPlayerFor, Qt::CaseInsensitive);
    if (language != u"fr")
        return text;
    text.replace(kDownload, kDownloadFr, Qt::CaseInsensitive);
    text.replace(kPlayerFor, kPlayerForFr, Qt::CaseInsensitive);
    // Without a site name the invitation would name nothing: the download link stays.
    if (!siteName.isEmpty() &&
        text == kDownloadFr + QStringLiteral(" \"TCPMP\"") + kPlayerForFr + QStringLiteral("E800"))
        text = QStringLiteral("Visitez ") + siteName +
               QString::fromUtf8(", LE site \u00e0 propos du Toshiba E800");
    return text;
}

QString playerLinkTarget(const QString& caption, const PlayerLinkAddresses& a) {
    // An empty name is contained in any caption and would capture every link, hence the guard. The
    // tests run in order and the first match wins.
    if (!a.siteName.isEmpty() && caption.contains(a.siteName))
        return a.site;
    if (caption.contains(QLatin1String("TCPMP")))
        return a.player;
    if (caption.contains(QLatin1String("forum")))
        return a.archosForum;
    if (caption.contains(QLatin1String("Gemsoc")))
        return a.gemsoc;
    // This caption must match whole, unlike the others, which may contain their word anywhere.
    if (caption == u"Archos website")
        return a.archos;
    return {};
}

} // namespace vireo
