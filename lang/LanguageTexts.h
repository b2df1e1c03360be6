#pragma once
// The texts one language file gives the windows: every key of every section, a missing key
// already replaced by its default, so that applying them blanks what the file leaves out.

#include "lang/LanguageFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

class LanguageTexts {
  public:
    // Reads every key in reading order; a default that names another text takes the value that
    // text has just been given.
    explicit LanguageTexts(const LanguageFile& file);

    // The text of a key of a section ("Form1", "dxButton3.Caption"), compared without case;
    // empty for a key the program does not read. "Form9" answers with the first dimensions
    // dialog's copied texts, and "Form1" "Lang_ChooseSubtitles" with the subtitle dialog title.
    QString text(const QString& section, const QString& key) const;

    // The translator's name, when the file gives one.
    const std::optional<QString>& nickname() const { return m_nickname; }

    // The main window's title: "Vireo (" version ")", then " - translated by " and the nickname.
    QString mainWindowTitle() const;

    // The keys of a section in reading order, for a window to apply them to its components.
    static QStringList keysOf(const QString& section);

  private:
    static QString slot(const QString& section, const QString& key);

    QHash<QString, QString> m_texts; // by lower-case "section/key"
    std::optional<QString> m_nickname;
};

} // namespace vireo
