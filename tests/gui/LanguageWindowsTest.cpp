// The languages on the windows and the help and preferences window, on the real windows with
// the language files the program writes into its working directory.

#include "app/ApplyLanguage.h"
#include "app/HelpWindow.h"
#include "app/SubtitleFont.h"
#include "lang/Language.h"
#include "lang/LanguageKeys.h"
#include "platform/DesktopIntegration.h"
#include "tests/gui/GuiFixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QToolButton>

namespace vireo::test {

namespace {

// The paths returned are relative to the folder: for "/a/data", the file "/a/data/x/y" comes back
// as "/x/y", with its leading slash because only the prefix is cut. Files alone are listed, hidden
// ones included, so an empty directory does not show. A folder that does not exist gives an empty
// list.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    // QDirIterator promises no order, so two listings can be compared with == only once sorted.
    files.sort();
    return files;
}

} // namespace

class LanguageWindows : public GuiFixture {
  protected:
    // The fixture's own set-up runs first, because help() reaches through m_windows. The hook then
    // collects in m_told what the help window tells the user, so a test can count the messages. It
    // captures this and must not be called once the fixture is gone.
    void SetUp() override {
        GuiFixture::SetUp();
        help()->tell = [this](const QString& text) { m_told << text; };
    }
    QStringList m_told;
    TForm6* help() const { return m_windows->form6.get(); }
    // Changes the language through the combo box, as the window itself does. Setting the text that
    // is already current emits no change signal, so choosing the same code twice in a row does
    // nothing the second time.
    void choose(const QString& code) {
        help()->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(code);
    }
    // Push buttons and check boxes share QAbstractButton, so one lookup serves "dxButton4" and
    // "dxCheckbox7" alike. A name that is no button, such as "Label28", is then looked up as a
    // QLabel.
    QString caption(const char* name) const {
        if (auto* button = main()->findChild<QAbstractButton*>(QLatin1String(name)))
            return button->text();
        return control<QLabel>(name)->text();
    }
    // A language file of the test's own, in the working directory.
    void writeLanguage(const QString& code, const QByteArray& content) {
        // Code "zz" becomes "zz.ini", and a file already there is overwritten. The QFile closes
        // when the helper returns, so the content is on disk before a test applies it. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        QFile file(QDir(m_workDir).filePath(code + ".ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(LanguageWindows, SwitchingTheLanguageRewritesEveryCaptionOfEveryWindow) {
    for (const QString code : {"en", "fr", "ru"}) {
        choose(code);
        // The expected texts are read from the same language file the windows use, so the loop
        // checks that texts reach the right controls, not that the words are right. The literal
        // captions after the loop cover the words.
        const auto texts = readLanguage(m_workDir, code);
        ASSERT_TRUE(texts) << code.toStdString();
        // Every caption and hint key of the main window reaches its control by its name.
        int reached = 0;
        for (const QString& key : LanguageTexts::keysOf("Form1")) {
            const KeyTarget target = keyTarget(key);
            // The video size label is composed from "Lang_VideoSize" and the size, the subtitle
            // button's hint from "Lang_ChooseSubtitles" or the subtitle chosen.
            if (target.kind != KeyTarget::Kind::ComponentProperty || key == "Label7.Caption" ||
                key == "dxButton21.Hint")
                continue;
            auto* widget = main()->findChild<QWidget*>(target.component);
            // A key whose component is not in the main window is passed over without a failure;
            // the count after the loop keeps this from hiding a general breakdown of the name
            // lookup.
            if (!widget)
                continue;
            const QString expected = texts->text("Form1", key);
            if (target.property == "Hint") {
                EXPECT_EQ(widget->toolTip(), expected) << key.toStdString();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                EXPECT_EQ(button->text(), expected) << key.toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                EXPECT_EQ(label->text(), expected) << key.toStdString();
            }
            ++reached;
        }
        // Without this floor the loop would also pass if keyTarget() or the object names stopped
        // matching and nothing was compared at all.
        EXPECT_GT(reached, 60) << code.toStdString();
        EXPECT_TRUE(
            control<QLabel>("Label7")->text().startsWith(texts->text("Form1", "Lang_VideoSize")));
        EXPECT_EQ(main()->windowTitle(), texts->mainWindowTitle());
        EXPECT_EQ(main()->texts().Lang_ExistingFile, texts->text("Form1", "Lang_ExistingFile"));
        EXPECT_EQ(progress()->findChild<QPushButton*>("Button1")->text(),
                  texts->text("Form2", "Button1.Caption"));
        EXPECT_EQ(help()->findChild<QPushButton*>("dxButton4")->text(),
                  texts->text("Form6", "dxButton4.Caption"));
        EXPECT_EQ(main()->Langue, code);
        // The choice must also be written to the store, under "Locale", and not only kept in the
        // window.
        EXPECT_EQ(m_store->readString("Software\\Razarora\\Vireo", "Locale"), code);
    }
    // The words themselves, as a user of each language reads them.
    EXPECT_EQ(caption("dxButton4"), QString::fromUtf8("Кодировать всё"));
    // "ru" was the last code of the loop, so its encoding is in force here. The subtitle encoding
    // follows the language: cp1251 for Russian, latin1 once French is chosen below.
    EXPECT_EQ(main()->settings().subtitleEncoding(), "cp1251");
    // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding it would mean the
    // file was read in the wrong encoding.
    EXPECT_FALSE(caption("Label3").contains(QChar(0xFFFD)));
    choose("fr");
    EXPECT_EQ(caption("dxButton4"), "Tout compresser");
    // The drawn pictures of the device and of the handheld's orientation.
    EXPECT_FALSE(control<QToolButton>("futureImage1")->icon().isNull());
    for (const char* picture : {"futureImage2", "futureImage3", "futureImage4"})
        EXPECT_FALSE(control<QToolButton>(picture)->icon().isNull()) << picture;
    EXPECT_EQ(main()->settings().subtitleEncoding(), "latin1");
}

TEST_F(LanguageWindows, AMissingKeyBlanksItsControlAndTheNicknameSignsTheTitle) {
    choose("fr");
    // The file is deliberately untidy: the section and the key are in another case than the
    // control names, lines are indented, one value is quoted with a blank after it, and the lines
    // end in CRLF. The sequence '#13' inside a text must come out as a line break.
    writeLanguage("zz", "[form1]\r\n      NICKNAME=Tester\r\n"
                        "      dxcheckBox7.caption = \"Inverse telecine\" \r\n"
                        "      Lang_ExistingFile=Already there.'#13'Replace it ?\r\n");
    ASSERT_TRUE(Apply_Language(*m_windows, m_workDir, "zz"));
    // The caption was French a moment ago; a key the new file lacks must blank the control rather
    // than leave the old language standing.
    EXPECT_EQ(caption("dxButton4"), "");
    EXPECT_EQ(caption("dxCheckbox7"), "Inverse telecine");
    EXPECT_EQ(main()->windowTitle(), "Vireo (0.3.51_VA16) - translated by Tester");
    EXPECT_EQ(main()->texts().Lang_ExistingFile, "Already there.\nReplace it ?");
    // Defaults the tables name where the file is silent.
    EXPECT_EQ(caption("dxButton19"), "Load settings");
    EXPECT_EQ(caption("Label28"), "Orientation : ");
    // A code without a file changes nothing.
    EXPECT_FALSE(Apply_Language(*m_windows, m_workDir, "xx"));
    EXPECT_EQ(caption("dxCheckbox7"), "Inverse telecine");
}

// The first choice of "test" keeps the French caption, and test.ini is in the working directory
// afterwards; the second choice shows its texts. Going back to "fr" in between is necessary, since
// choosing the code already current would not count as a change.
TEST_F(LanguageWindows, TheTemplateAppliesFromItsSecondChoice) {
    choose("fr");
    const QString before = caption("dxButton4");
    choose("test");
    EXPECT_EQ(caption("dxButton4"), before);
    EXPECT_TRUE(QFile::exists(QDir(m_workDir).filePath("test.ini")));
    choose("fr");
    choose("test");
    EXPECT_EQ(caption("dxButton4"), "Encode all");
}

TEST_F(LanguageWindows, TheHelpButtonShowsTheReadmeOfTheLanguage) {
    control<QPushButton>("dxButton15")->click();
    ASSERT_TRUE(waitFor([&] { return help()->isVisible(); }));
    EXPECT_FALSE(main()->isEnabled());
    // The window stays open through the loop, so each choice must replace the text already shown.
    // The "de" row expects the same heading as "en".
    const std::pair<const char*, const char*> readmes[] = {
        {"en", "How to use it"}, {"de", "How to use it"}, {"fr", "Mode d'emploi"},
        {"it", "Come si usa"},   {"pt_br", "Como usar"},
    };
    for (const auto& [code, heading] : readmes) {
        choose(code);
        EXPECT_TRUE(help()->helpText().contains(QString::fromUtf8(heading))) << code;
    }
    // Opening the help disabled the main window; closing must give it back, or the program could
    // no longer be used.
    help()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(LanguageWindows, TheHelpWindowsLinksAndThanksSpeakTheLanguage) {
    // Every caption and hint of "[Form6]" reaches its control: the links and the thanks too.
    for (const QString code : {"fr", "ru", "ko", "en"}) {
        SCOPED_TRACE(code.toStdString());
        choose(code);
        const auto texts = readLanguage(m_workDir, code);
        ASSERT_TRUE(texts);
        // Names are collected instead of a count, so the list at the end of the loop can demand
        // particular controls, which would otherwise be skipped silently if they were renamed.
        QStringList reached;
        for (const QString& key : LanguageTexts::keysOf("Form6")) {
            const KeyTarget target = keyTarget(key);
            if (target.kind != KeyTarget::Kind::ComponentProperty)
                continue;
            auto* widget = help()->findChild<QWidget*>(target.component);
            if (!widget)
                continue;
            const QString expected = texts->text("Form6", key);
            // Without this check a text missing from the file would equal the empty caption or
            // hint of its control, and the comparison below would pass.
            EXPECT_FALSE(expected.isEmpty()) << key.toStdString();
            // A hint is compared with the tool tip. For a caption the value is replaced according
            // to the widget's type, because a group box keeps its caption as a title while buttons
            // and labels have a text.
            QString shown = widget->toolTip();
            if (target.property == "Caption") {
                if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    shown = button->text();
                else if (auto* label = qobject_cast<QLabel*>(widget))
                    shown = label->text();
                else if (auto* group = qobject_cast<QGroupBox*>(widget))
                    shown = group->title();
            }
            EXPECT_EQ(shown, expected) << key.toStdString();
            reached << target.component;
        }
        for (const char* name : {"LabelURL1", "LabelURL5", "LabelURL6", "LabelURL7", "LabelURL8",
                                 "LabelURL9", "Label2", "Label6", "GroupBox1"})
            EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
    }
}

// Each preference is checked where it must arrive: the size in the store, the code page in the
// settings, and the font file in both.
TEST_F(LanguageWindows, SubtitlePreferences) {
    help()->chooseSubSize("auto");
    EXPECT_EQ(m_store->readString("Software\\Razarora\\Vireo", "SubSize"), "auto");
    help()->chooseCodePage("utf8");
    EXPECT_EQ(main()->settings().subtitleEncoding(), "utf8");
    help()->chooseFont("/fonts/x.ttf");
    EXPECT_EQ(m_store->readString("Software\\Razarora\\Vireo", "FontFile"), "/fonts/x.ttf");
    EXPECT_EQ(main()->settings().fontFile(), "/fonts/x.ttf");

    // The first installed of the usual families, in their order; none gives an empty font.
    const std::pair<QStringList, QString> cases[] = {
        {{"Times New Roman", "Comic Sans MS"}, "/f/Times New Roman.ttf"},
        {{"Comic Sans MS"}, "/f/Comic Sans MS.ttf"},
        {{}, ""},
    };
    for (const auto& [installed, expected] : cases) {
        // The rows share one store file, so the key is deleted first; otherwise the font found for
        // one row could still be there for the next.
        ValueStore store(out("fonts.reg"));
        store.deleteKey("Software\\Razarora\\Vireo");
        SettingsModel settings;
        // The lookup is passed in, which makes the outcome independent of the fonts on the
        // machine. In the first row both families are found and Times New Roman wins; in the last
        // the lookup always returns an empty string, and FontFile is stored empty.
        FntFile(store, settings, [&](const QString& family) {
            return installed.contains(family) ? "/f/" + family + ".ttf" : QString();
        });
        EXPECT_EQ(store.readString("Software\\Razarora\\Vireo", "FontFile"), expected);
        EXPECT_EQ(settings.subSize(), "auto");
    }
}

// One listing of every font answers as fontconfig's own search by family does, face for face:
// names in another case or without blanks, a font's second name, a name in another script, a
// family that is not there.
TEST_F(LanguageWindows, OneListingOfTheFontsFindsWhatASearchByFamilyFinds) {
    // The reference answer comes from the fc-list program, which must be installed. It prints one
    // path per line, and the first path containing neither "Bold" nor "Italic" is taken; if there
    // is none, the first path of all, and for an unknown family an empty string. EXPECT is used
    // because ASSERT cannot stand in a lambda that returns a value.
    const auto searched = [](const QString& family) {
        QProcess fcList;
        fcList.start("fc-list", {"--format", "%{file}\n", ":family=" + family});
        EXPECT_TRUE(fcList.waitForFinished(5000));
        const QStringList files =
            QString::fromLocal8Bit(fcList.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString& file : files)
            if (!file.contains("Bold", Qt::CaseInsensitive) &&
                !file.contains("Italic", Qt::CaseInsensitive))
                return file;
        return files.value(0);
    };
    const QList<InstalledFont> fonts = installedFonts();
    ASSERT_FALSE(fonts.isEmpty());
    // About five more names are sampled from the fonts found below. With 23 fonts the step is 4
    // and gives indexes 0, 4, 8, 12, 16 and 20; with 3 fonts the division gives 0, and qMax raises
    // it to 1, without which the loop would never end.
    QStringList families{
        "DejaVu Sans",   "dejavu sans", "DejaVuSans", "DejaVu Sans Light", "DejaVu Serif Condensed",
        "No Such Family"};
    // And the other names of a few fonts that are there, whatever this machine has.
    for (qsizetype i = 0; i < fonts.size(); i += qMax<qsizetype>(1, fonts.size() / 5))
        families << fonts[i].families.constLast();
    for (const QString& family : families)
        EXPECT_EQ(fontFileOf(fonts, family), searched(family)) << family.toStdString();
}

TEST_F(LanguageWindows, TheContextMenuAndTheUninstallLeaveTheDesktopAsItWas) {
    const QString data = xdgDataHome();
    QDir().mkpath(data);
    // Taken before anything is added, so the comparison after the uninstall allows for files that
    // were already there.
    const QStringList before = filesUnder(data);
    QStringList& told = m_told;
    help()->programPath = "/opt/vireo/bin/vireo";
    choose("fr");
    help()->addContextMenu();
    // The file must be seen to exist first, or the later comparison would also hold if the menu
    // entry had never been written.
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(kEncodeActionFile)));
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told[0].isEmpty());

    help()->uninstall();
    // The listing holds files only, so a leftover empty directory would not fail this.
    EXPECT_EQ(filesUnder(data), before);
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(waitFor([&] { return main()->isHidden(); }));
    // Closing does not write the settings back.
    EXPECT_FALSE(ValueStore().keyExists("Software\\Razarora\\Vireo"));
}

// The folder is given without a trailing slash, but both workDir() and the stored "TempRep" must
// end in one. The language files have to be in the new folder too, which fr.ini stands for. On a
// refusal the messages told to the user are printed with the failure.
TEST_F(LanguageWindows, AnotherWorkingDirectoryTakesTheWorkingSet) {
    const QString moved = out("work");
    ASSERT_TRUE(help()->chooseWorkingDirectory(moved)) << m_told.join("; ").toStdString();
    EXPECT_EQ(main()->workDir(), moved + "/");
    EXPECT_TRUE(QFile::exists(moved + "/fr.ini"));
    EXPECT_EQ(m_store->readString("Software\\Razarora\\Vireo", "TempRep"), moved + "/");
}

} // namespace vireo::test
