/*
 * Spreads the texts of one language over the program's windows. Apply_Language reads the language
 * folder directly and changeInterfaceLanguage goes through changeLanguage; both hand the texts to
 * applyLanguageTexts. That walks the sections, finds each window by its object name, then fills
 * the message structs the windows compose from and ends by fitting captions to their controls.
 * Texts for dialogs that do not exist yet become dynamic properties of the window, which
 * dialogText reads back later.
 */
#include "app/ApplyLanguage.h"

#include "app/CutWindow.h"
#include "app/EndWindow.h"
#include "app/FileInfoWindow.h"
#include "app/FitTexts.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/StreamChooser.h"
#include "app/Windows.h"
#include "lang/Language.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <utility>
#include <vector>

namespace vireo {

namespace {

// Dialogs are made when their button is clicked, so their texts wait on the window under the
// key's own name.
QByteArray dialogProperty(const QString& key) {
    // dialogText builds the same name by hand from its own "vireo." prefix, so the two have to
    // change together: "OpenDialog1.Filter" is kept as "vireo.OpenDialog1.Filter".
    return QByteArrayLiteral("vireo.") + key.toLatin1();
}

// The window that a section's texts go to.
QWidget* windowOf(Windows& windows, const QString& section) {
    for (QWidget* window : windows.all())
        if (window->objectName().compare(section, Qt::CaseInsensitive) == 0)
            return window;
    return nullptr;
}

// Tries the classes in turn, since each takes its caption through another setter. Any other widget
// gets the text as its title if it is a window; a child that is none of these is left as it is.
void setCaption(QObject* component, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(component))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(component))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(text);
    else if (auto* widget = qobject_cast<QWidget*>(component); widget && widget->isWindow())
        widget->setWindowTitle(text);
}

// The message texts a window composes from, by key. An empty text in the file leaves the
// window's own wording in place of an empty message box: the pairs are (field, its default).
using MessageFields = std::vector<std::pair<const char*, QString*>>;

// The pointers lead into t itself, so the list must not outlive it. Each overload lists its fields
// in a fixed order, which applyMessages relies on to pair two lists by index.
MessageFields messageFields(MainWindowTexts& t) {
    return {{"Lang_Finalsize", &t.Lang_Finalsize},
            {"Lang_EmptyField", &t.Lang_EmptyField},
            {"Lang_ExistingFile", &t.Lang_ExistingFile},
            {"Lang_notEnoughFreeSpace", &t.Lang_notEnoughFreeSpace},
            {"Lang_FreeSpace", &t.Lang_FreeSpace},
            {"Lang_NeededSpace", &t.Lang_NeededSpace},
            {"Lang_VideoSize", &t.Lang_VideoSize},
            {"Lang_RemainingTask", &t.Lang_RemainingTask},
            {"Lang_DeviceDimensions", &t.Lang_DeviceDimensions},
            {"Lang_DeviceType", &t.Lang_DeviceType},
            {"Lang_Dimensions", &t.Lang_Dimensions},
            {"Lang_SubtitleDetected", &t.Lang_SubtitleDetected},
            {"Lang_ChooseSubtitles", &t.Lang_ChooseSubtitles}};
}

MessageFields messageFields(ProgressWindowTexts& t) {
    return {{"Lang_NormalPriority", &t.Lang_NormalPriority},
            {"Lang_HighPriority", &t.Lang_HighPriority},
            {"Lang_HighestPriority", &t.Lang_HighestPriority},
            {"Lang_EncodingInProgress", &t.Lang_EncodingInProgress},
            {"Lang_RemainingTime", &t.Lang_RemainingTime},
            {"Lang_Speed", &t.Lang_Speed},
            {"Lang_Size", &t.Lang_Size},
            {"Lang_WhichFileIsEncoded", &t.Lang_WhichFileIsEncoded}};
}

MessageFields messageFields(EndWindowTexts& t) {
    return {{"Lang_EncodingFinished", &t.Lang_EncodingFinished}};
}

MessageFields messageFields(CutWindowTexts& t) {
    return {{"Lang_CuttingVideo", &t.Lang_CuttingVideo},
            {"Lang_MarkBegining", &t.Lang_MarkBegining},
            {"Lang_MarkEnding", &t.Lang_MarkEnding},
            {"Lang_DeleteVideoBeforeMark", &t.Lang_DeleteVideoBeforeMark},
            {"Lang_DeleteVideoAfterMark", &t.Lang_DeleteVideoAfterMark},
            {"Lang_SelectionFailed", &t.Lang_SelectionFailed}};
}

MessageFields messageFields(FileInformationTexts& t) {
    return {{"Lang_AudioCodec", &t.Lang_AudioCodec}, {"Lang_VideoCodec", &t.Lang_VideoCodec},
            {"Lang_VBR", &t.Lang_VBR},               {"Lang_FPS", &t.Lang_FPS},
            {"Lang_Height", &t.Lang_Height},         {"Lang_Width", &t.Lang_Width},
            {"Lang_Bitrate", &t.Lang_Bitrate},       {"Lang_PPS", &t.Lang_PPS},
            {"Lang_KO", &t.Lang_KO},                 {"Lang_OK", &t.Lang_OK},
            {"Lang_BOF", &t.Lang_BOF},               {"Lang_FAILED", &t.Lang_FAILED},
            {"Lang_DivideBy16", &t.Lang_DivideBy16}};
}

// Lists the live struct and a freshly built one through the same messageFields overload, so index
// i names the same field in both. The fresh struct matters on a second language change: an empty
// text brings back the built-in wording, not the previous language's.
template <typename Texts>
void applyMessages(Texts& live, const LanguageTexts& texts, const QString& section) {
    Texts defaults;
    const MessageFields fields = messageFields(live);
    const MessageFields fallbacks = messageFields(defaults);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString value = texts.text(section, QLatin1String(fields[i].first));
        *fields[i].second = value.isEmpty() ? *fallbacks[i].second : value;
    }
}

void applySection(QWidget* window, const LanguageTexts& texts, const QString& section) {
    for (const QString& key : LanguageTexts::keysOf(section)) {
        const QString value = texts.text(section, key);
        const KeyTarget target = keyTarget(key);
        switch (target.kind) {
        case KeyTarget::Kind::WindowTitle:
            window->setWindowTitle(value);
            break;
        case KeyTarget::Kind::ComponentProperty: {
            QObject* component = window->findChild<QObject*>(target.component);
            if (target.property == u"Caption" && component)
                setCaption(component, value);
            else if (target.property == u"Hint" && component)
                if (auto* widget = qobject_cast<QWidget*>(component))
                    widget->setToolTip(value);
            // Tested apart from the chain above, as this needs no component: the text is kept on
            // the window even when findChild came back null.
            if (target.property == u"Filter" || target.property == u"Title" ||
                target.property == u"FileName")
                window->setProperty(dialogProperty(key), value);
            break;
        }
        case KeyTarget::Kind::TextField:
        case KeyTarget::Kind::PlainName:
            // Kept on the window too, for the windows still to come that compose from them.
            window->setProperty(dialogProperty(key), value);
            break;
        }
    }
}

} // namespace

void applyLanguageTexts(Windows& windows, const LanguageTexts& texts) {
    QStringList sections = languageSections();
    // Form9 is slipped in just before Form10. The list has to contain Form10, as indexOf would
    // otherwise give -1, which is no valid place to insert.
    sections.insert(sections.indexOf(QStringLiteral("Form10")), QStringLiteral("Form9"));
    for (const QString& section : sections)
        if (QWidget* window = windowOf(windows, section))
            applySection(window, texts, section);

    // From here on forms are dereferenced without a null check, so they must exist before a
    // language is applied.
    TForm1& main = *windows.form1;
    applyMessages(main.texts(), texts, QStringLiteral("Form1"));
    applyMessages(windows.form2->texts(), texts, QStringLiteral("Form2"));
    applyMessages(windows.form8->texts(), texts, QStringLiteral("Form8"));
    applyMessages(windows.form4->texts(), texts, QStringLiteral("Form4"));
    // The decimal separator set with the language stays as it was chosen.
    applyMessages(windows.form7->texts(), texts, QStringLiteral("Form7"));
    // These two captions come from button keys, not from "Lang_" keys, so messageFields does not
    // cover them and the rule for empty texts is repeated by hand. The second is read from Form7's
    // section although it lands in the end window.
    EndWindowTexts& end = windows.form8->texts();
    const EndWindowTexts endDefaults;
    const QString report =
        texts.text(QStringLiteral("Form8"), QStringLiteral("dxButton17.Caption"));
    end.reportCaption = report.isEmpty() ? endDefaults.reportCaption : report;
    const QString bug = texts.text(QStringLiteral("Form7"), QStringLiteral("dxButton15.Caption"));
    end.bugReportCaption = bug.isEmpty() ? endDefaults.bugReportCaption : bug;
    windows.form6->applyTexts(texts);
    // Read from Form6's section but kept in the main window's texts, so the "Form1" pass above
    // does not reach it.
    const QString done =
        texts.text(QStringLiteral("Form6"), QStringLiteral("OperationDoneSuccessfully"));
    main.texts().OperationDoneSuccessfully =
        done.isEmpty() ? MainWindowTexts().OperationDoneSuccessfully : done;
    // The title last: the section's own "Caption" is not the main window's title.
    main.setWindowTitle(texts.mainWindowTitle());
    main.languageApplied();
    // Fitting comes after the captions are set, as it has to see the new texts. TForm10 is not in
    // this list: it fits its two check boxes itself in openDialog.
    for (QWidget* window :
         {static_cast<QWidget*>(windows.form2.get()), static_cast<QWidget*>(windows.form5.get()),
          static_cast<QWidget*>(windows.form7.get()), static_cast<QWidget*>(windows.form8.get())})
        fitTexts(window);
}

bool Apply_Language(Windows& windows, const QString& folder, const QString& code) {
    const std::optional<LanguageTexts> texts = readLanguage(folder, code);
    if (!texts)
        return false;
    applyLanguageTexts(windows, *texts);
    return true;
}

void changeInterfaceLanguage(Windows& windows, ValueStore& store, const QString& folder,
                             const QString& code) {
    const LanguageChange change = changeLanguage(store, folder, code);
    // Taken over even when the change brought no texts; the windows then keep their wording while
    // the code and the subtitle code page still move on.
    windows.form1->Langue = code;
    if (change.texts)
        applyLanguageTexts(windows, *change.texts);
    windows.form1->settings().setSubtitleEncoding(change.subtitleCodePage);
    windows.form6->languageChanged();
}

QString dialogText(const QWidget* window, const char* key, const QString& fallback) {
    // A text stored empty is still a valid QVariant, so it comes back empty and not as the
    // fallback. A caller that needs some wording has to test for that, as TForm10::mainText does.
    const QVariant value = window->property(QByteArrayLiteral("vireo.") + key);
    return value.isValid() ? value.toString() : fallback;
}

// Takes the parts in pairs of name and patterns. A last part without a partner is dropped, so
// "AVI|*.avi|" gives "AVI (*.avi)", and an empty filter gives an empty string. Skipping empty
// patterns turns "*.avi;;*.mkv" into "*.avi *.mkv" with a single space.
QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        filters.append(parts[i].trimmed() + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace vireo
