#pragma once
// Every key the program reads from a language file, section by section in reading order, with
// the text it takes when the file lacks it.

#include <QString>
#include <QStringList>
#include <vector>

namespace vireo {

struct LanguageKey {
    QString section; // "Form1" ... "Form11"
    QString key;
    // The text when the key is missing: `defaultText` followed by the text already read for
    // (`defaultSection`, `defaultKey`) when that is set.
    QString defaultText;
    QString defaultSection;
    QString defaultKey;
    // '#13' becomes a line break ("\n") in this value only.
    bool lineBreaks = false;
    // Read but shown by no window (kept so that translators keep them).
    bool shown = true;
};

// In reading order: "Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8",
// "Form10", "Form11".
const std::vector<LanguageKey>& languageKeys();

// The sections in reading order.
QStringList languageSections();

// What a key sets in its window.
struct KeyTarget {
    enum class Kind {
        WindowTitle,       // "Caption"
        ComponentProperty, // "dxButton3.Caption": the widget named dxButton3
        TextField,         // "Lang_Speed": a text the window composes messages from
        PlainName,         // "Nickname", "OperationDoneSuccessfully", "EncodeWithVRX"
    };
    Kind kind;
    QString component; // ComponentProperty only
    QString property;  // "Caption", "Hint", "Filter", "Title" or "FileName"
};
KeyTarget keyTarget(const QString& key);

// The keys of the first dimensions dialog ("Form3") that the second one ("Form9"), which has no
// section of its own, copies.
QStringList form9CopiedKeys();

inline constexpr QLatin1String kNicknameKey("Nickname");
inline constexpr QLatin1String kVersionText("0.3.51_VA16");

} // namespace vireo
