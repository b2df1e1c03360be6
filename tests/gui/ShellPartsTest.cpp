// The main window's hidden state by name, the working directory that moves while the program
// runs, the file classes written at start-up, and the help window's player link.

#include "app/FileClasses.h"
#include "app/HelpWindow.h"
#include "app/PlayerLink.h"
#include "platform/DesktopIntegration.h"
#include "tests/gui/GuiFixture.h"

#include <QFileInfo>

namespace vireo::test {

// Drives the application's windows through GuiFixture and reads the results back from widgets,
// locks and files on disk. What the help window would tell the user goes into m_told, so a refusal
// can be checked by its wording. The window tests change the working folder, the device or a
// stored address and then query the same open windows, so a value kept from before the change
// would show. The PlayerLink test opens no window: it hands made-up addresses straight to the
// caption and target functions.
class ShellParts : public GuiFixture {
  protected:
    void SetUp() override {
        // help() goes through m_windows, so the base set-up has to run before the hook is put in.
        GuiFixture::SetUp();
        help()->tell = [this](const QString& text) { m_told << text; };
    }
    TForm6* help() const { return m_windows->form6.get(); }
    QStringList lines(const char* list) const {
        // This local list hides the fixture's out() path helper within the method. The texts are
        // copied, so a result stays valid after the box is emptied.
        QStringList out;
        auto* box = control<QListWidget>(list);
        for (int i = 0; i < box->count(); ++i)
            out << box->item(i)->text();
        return out;
    }
    QStringList m_told;
};

TEST_F(ShellParts, TheHiddenStateShowsTheNextTaskAndTheList) {
    // isHidden() asks about the widget's own state; a check on isVisible() would also pass if just
    // the parent window were not showing.
    for (const char* name : {"Edit1", "Edit2", "ListBox1", "ListBox2", "ListBox3", "ListBox5",
                             "ListBox6", "ListBox7", "ListBox8", "Label14", "Label15"})
        EXPECT_TRUE(control(name)->isHidden()) << name;
    chooseDevice("PDA");
    chooseSource({local("one.avi"), local("two.avi")});
    // Edit1 and Edit2 hold the first source and its output, while ListBox5 and ListBox6 hold both
    // pairs, matched by row: one.avi goes with one_PocketPC.avi, two.avi with two_PocketPC.avi.
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), out("one.avi"));
    EXPECT_EQ(control<QLineEdit>("Edit2")->text(), out("one_PocketPC.avi"));
    EXPECT_EQ(lines("ListBox5"), QStringList({out("one.avi"), out("two.avi")}));
    EXPECT_EQ(lines("ListBox6"), QStringList({out("one_PocketPC.avi"), out("two_PocketPC.avi")}));
    main()->addToList();
    const QStringList records = lines("ListBox1");
    ASSERT_EQ(records.size(), 2);
    // The comma pins the whole first field, so a longer path that merely begins the same way would
    // not pass.
    EXPECT_TRUE(records[0].startsWith(out("one.avi") + ",")) << records[0].toStdString();
    // Adding empties the choice.
    EXPECT_TRUE(lines("ListBox5").isEmpty());
    EXPECT_FALSE(lines("ListBox8").isEmpty()); // the debug log
}

TEST_F(ShellParts, TheLockAndTheReportFollowTheWorkingDirectory) {
    const QString old = m_workDir;
    // The trailing slash matters: file paths below are made by plain joining, as in moved +
    // "Log.txt".
    const QString moved = out("work") + "/";
    ASSERT_TRUE(help()->chooseWorkingDirectory(moved)) << m_told.join("; ").toStdString();
    // The new folder is this Vireo's: a second one there is refused, the old one is free.
    EXPECT_TRUE(InstanceLock(moved).heldByAnother());
    // This lock is a temporary that ends with the statement, unlike the named one further down,
    // which has to last while the refusal is tested.
    EXPECT_TRUE(InstanceLock(old).acquired());
    // The report of the next run is written into the new folder.
    end()->mail().mailProgram = "true";
    // The program "true" does nothing and exits with success, so no mail window or browser opens.
    end()->mail().openProgram = "true";
    end()->showReport(1, {"a report line"});
    end()->reportClicked();
    // Two clicks are needed: the first only expands the window, the second sends the report and
    // writes Log.txt.
    end()->reportClicked();
    EXPECT_TRUE(QFile::exists(moved + "Log.txt"));
    EXPECT_FALSE(QFile::exists(old + "Log.txt"));
    end()->close();

    // A folder where another Vireo works is refused: the set and the lock stay where they are.
    const QString taken = out("taken") + "/";
    QDir().mkpath(taken);
    const InstanceLock other(taken);
    ASSERT_TRUE(other.acquired());
    EXPECT_FALSE(help()->chooseWorkingDirectory(taken));
    ASSERT_FALSE(m_told.isEmpty());
    EXPECT_TRUE(m_told.last().contains("already running")) << m_told.last().toStdString();
    EXPECT_EQ(main()->workDir(), moved);
    EXPECT_TRUE(InstanceLock(moved).heldByAnother());
    EXPECT_TRUE(QFile::exists(moved + "fr.ini"));
    // fr.ini came along to the accepted folder but is absent here, so the refusal has to come
    // before any file of the set is copied.
    EXPECT_FALSE(QFile::exists(taken + "fr.ini"));
}

TEST_F(ShellParts, FileClassesAreWrittenOnceAndLeftAloneAfter) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_TRUE(registerFileClassesAtStart(embeddedResources(), "/opt/vireo/bin/vireo"));
    QMap<QString, QDateTime> written;
    for (const QLatin1String file : {kVireoDesktopFile, kMimePackageFile, kIconFile}) {
        const QFileInfo info(QDir(data).filePath(file));
        ASSERT_TRUE(info.exists()) << file.data();
        written[file] = info.lastModified();
    }
    QFile entry(QDir(data).filePath(kVireoDesktopFile));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/vireo/bin/vireo\" %f"));
    EXPECT_TRUE(text.contains("application/x-vireo-settings;application/x-vireo-task-list;"));
    // 1100 ms is just over a second, so a rewrite shows even where file times are kept in whole
    // seconds.
    QThread::msleep(1100); // a rewrite would show in the modification times
    // Finding everything up to date must also count as success: the second call returns true with
    // the same arguments.
    ASSERT_TRUE(registerFileClassesAtStart(embeddedResources(), "/opt/vireo/bin/vireo"));
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EXPECT_EQ(QFileInfo(QDir(data).filePath(it.key())).lastModified(), it.value())
            << it.key().toStdString();
    // The uninstall takes it all away again.
    ASSERT_TRUE(removeDesktopIntegration(data).ok);
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(kVireoDesktopFile)));
}

TEST(PlayerLink, CaptionsAndTargets) {
    PlayerLinkAddresses a;
    a.siteName = "pocketsite";
    a.site = "https://site.example/";
    a.player = "https://player.example/";
    a.archosForum = "https://forum.example/";
    a.gemsoc = "https://gemsoc.example/";
    a.archos = "https://archos.example/";
    const QString e800 = "Download \"TCPMP\", the recommended player for your E800";
    const QString e800Fr =
        QString::fromUtf8("Téléchargez \"TCPMP\", pour lire les DivX sur votre E800");
    // The caption is the one on show, in either language, and language is the one wanted. With a
    // site name, the E800 invitation turns into the site's caption in French, while the PDA one is
    // only translated; a caption with no French form comes back unchanged.
    struct Case {
        QString caption, language, siteName, expected;
    } cases[] = {
        {e800, "fr", "pocketsite",
         QString::fromUtf8("Visitez pocketsite, LE site à propos du Toshiba E800")},
        {e800Fr, "en", "pocketsite", e800},
        // Without a site name the French caption stays a download invitation.
        {e800, "fr", "", e800Fr},
        {"Download \"TCPMP\", the recommended player for your PDA", "fr", "pocketsite",
         QString::fromUtf8("Téléchargez \"TCPMP\", pour lire les DivX sur votre PDA")},
        {"Visit iRiver Website !", "fr", "pocketsite", "Visit iRiver Website !"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playerCaptionForLanguage(c.caption, c.language, c.siteName), c.expected)
            << c.caption.toStdString() << " / " << c.language.toStdString();

    EXPECT_EQ(playerLinkTarget(QString::fromUtf8("Visitez pocketsite, LE site à propos du "
                                                 "Toshiba E800"),
                               a),
              a.site);
    EXPECT_EQ(playerLinkTarget(e800, a), a.player);
    // This caption and "Archos website" both contain "Archos", so that word alone cannot choose
    // the target; the forum has to be told apart from the maker's site.
    EXPECT_EQ(playerLinkTarget("Allez visiter ce forum pour les machines Archos", a),
              a.archosForum);
    EXPECT_EQ(playerLinkTarget("Visit Gemsoc Website !", a), a.gemsoc);
    EXPECT_EQ(playerLinkTarget("Archos website", a), a.archos);
    // A caption with no known target gives an empty string, which the link treats as nothing to
    // open.
    EXPECT_EQ(playerLinkTarget("Visit iRiver Website !", a), QString());
}

TEST_F(ShellParts, ThePlayerLinkFollowsTheDevice) {
    chooseDevice("iRiver H340");
    EXPECT_EQ(help()->playerCaption(), "Visit iRiver Website !");
    EXPECT_EQ(help()->linkAddress("LabelURL4"), QString()); // it opens nothing
    chooseDevice("Archos AV400 series");
    EXPECT_EQ(help()->playerCaption(), "Archos website");
    // The address is stored after the device was chosen, and the link must pick it up without a
    // new choice.
    m_store->writeString("Software\\Razarora\\Vireo", "ArchosAddress", "https://archos.example/");
    EXPECT_EQ(help()->linkAddress("LabelURL4"), "https://archos.example/");
    // The partner catalogue's language folder.
    m_store->writeString("Software\\Razarora\\Vireo", "CatalogueAddress", "https://cat.example");
    main()->Langue = "pt_br";
    // "pt_br" is cut to its language part, giving the folder "pt/", while French uses the root.
    // The stored address has no final slash, so the link adds it.
    EXPECT_EQ(help()->linkAddress("LabelURL7"), "https://cat.example/pt/");
    main()->Langue = "fr";
    EXPECT_EQ(help()->linkAddress("LabelURL7"), "https://cat.example/");
}

} // namespace vireo::test
