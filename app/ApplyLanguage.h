#pragma once
// Apply_Language: a language file's texts reach every window's controls by their component
// names, and the language change that the help window's chooser calls.

#include <QString>

class QWidget;

namespace vireo {

class LanguageTexts;
class ValueStore;
struct Windows;

// Sets every text of every section on the window of that section: captions and hints on the
// components named like the keys, window titles, the "Lang_" message texts, and the dialog
// texts (kept on the window for its dialogs, see dialogText()).
void applyLanguageTexts(Windows& windows, const LanguageTexts& texts);

// Apply_Language: the file "<code>.ini" of the folder applied to all windows; false, and no text
// changed, when there is no such file.
bool Apply_Language(Windows& windows, const QString& folder, const QString& code);

// The language change of the preferences window: stores the code, applies its file, gives the
// subtitle code page of the language and, for "test", makes the template from "en.ini".
void changeInterfaceLanguage(Windows& windows, ValueStore& store, const QString& folder,
                             const QString& code);

// A dialog text ("OpenDialog1.Filter", "SaveDialog2.FileName" ...) the last applied language gave
// the window, or the fallback while no language file has given one.
QString dialogText(const QWidget* window, const char* key, const QString& fallback);

// A filter of the language files' form ("Video file|*.avi;*.mpg|All|*.*") in the form Qt's file
// dialogs read ("Video file (*.avi *.mpg);;All (*.*)").
QString qtFileFilter(const QString& filter);

} // namespace vireo
