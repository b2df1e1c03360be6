#pragma once
// FntFile: the subtitle font at start, a stored choice or the first of the usual subtitle
// families that fontconfig finds installed.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vireo {

class SettingsModel;
class ValueStore;

// An installed font as fontconfig lists it: the family names it answers to, and its file.
struct InstalledFont {
    QStringList families;
    QString file;
};

// Every installed font, in fontconfig's order, from one run of fc-list.
QList<InstalledFont> installedFonts();

// The file of an installed font family among `fonts`, its regular face when it has several;
// empty when the family itself is not installed (fontconfig's stand-in for a missing family
// does not count). Family names compare as fontconfig compares them, without regard to case
// or blanks.
QString fontFileOf(const QList<InstalledFont>& fonts, const QString& family);

// Reads "FontFile"; when it is missing or empty, takes the first installed of Arial, Angsana,
// Cordia, Times and Comic Sans and stores it, even when none is. Sets the font and the subtitle
// size ("SubSize", else "auto") on the settings. Without `fontOf`, the installed fonts are
// listed once, when a family is first looked for.
QString FntFile(ValueStore& store, SettingsModel& settings,
                std::function<QString(const QString& family)> fontOf = {});

} // namespace vireo
