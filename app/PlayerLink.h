#pragma once
// The help window's recommended-player link: the caption the device update gives it, the
// rewording a language change makes, and the page a click opens. Every address is a setting of
// the settings key; a caption whose page has no address opens nothing.

#include <QString>

namespace vireo {

class ValueStore;

// The settings that hold the link's addresses and the maker's site name.
struct PlayerLinkAddresses {
    QString siteName;    // "SiteName": the maker's site, as the French E800 invitation names it
    QString site;        // "SiteAddress"
    QString player;      // "PlayerAddress": the recommended player's download page
    QString archosForum; // "ArchosForumAddress"
    QString gemsoc;      // "GemsocAddress"
    QString archos;      // "ArchosAddress"

    static PlayerLinkAddresses fromSettings(const ValueStore& store);
};

// After a language change: the caption reworded for the new language. In French the E800's
// download invitation becomes an invitation to the maker's site, when the site has a name.
QString playerCaptionForLanguage(const QString& caption, const QString& language,
                                 const QString& siteName);

// The page the caption's link opens; empty when it opens nothing (the iRiver players).
QString playerLinkTarget(const QString& caption, const PlayerLinkAddresses& addresses);

} // namespace vireo
