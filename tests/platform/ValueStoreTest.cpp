/*
 * Exercises a store of string and 32-bit integer values, kept under backslash-separated keys in
 * one UTF-8 text file. The fixture gives each test its own temporary folder and a store whose file
 * does not exist yet, so a test builds its state by writing through the store or by placing raw
 * bytes at its path. Results are checked through the same store, through a second one opened on
 * that path to show what reached the disk, or against the bytes of the file. The default-path test
 * works without the fixture: it redirects environment variables and relies on guards to put them
 * back.
 */
#include "platform/ValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vireo;

namespace {

// Three levels deep, so one write under it also has to bring the two parent keys into being.
const QString kSettingsKey = QStringLiteral("Software\\Razarora\\Vireo");

class ValueStoreTest : public ::testing::Test {
  protected:
    // The two folders above the file do not exist in a fresh temporary directory. The first write
    // has to make them, and the deletion test checks that a delete does not.
    QString storePath() const { return m_dir.filePath(QStringLiteral("config/Vireo/values.reg")); }

    // Puts raw bytes where the store expects its file, bypassing the store's own writer. The file
    // is opened without text translation, so \r\n and invalid UTF-8 arrive exactly as given.
    void writeFile(const QByteArray& bytes) {
        // QFile creates a missing file but not a missing folder, so the parents must come first.
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        QFile file(storePath());
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // the same to the caller.
    QByteArray fileContent() const {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before m_store, whose initializer calls storePath() and so needs a
    // constructed directory. It is also destroyed after the store, which removes the folder last.
    QTemporaryDir m_dir;
    ValueStore m_store{storePath()};
};

// Remembers one environment variable and puts it back when the scope ends, also when a failed
// ASSERT leaves the test early. The test itself sets the new value in between.
class EnvironmentGuard {
  public:
    explicit EnvironmentGuard(const char* name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~EnvironmentGuard() {
        // An unset variable and an empty one both read as an empty array, so the flag decides
        // between writing the old value back and removing the variable.
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here do.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_value;
};

} // namespace

// Writes each text once as a value and, unless it is empty, once as a value name, then reads both
// back through a store opened afresh on the same file.
TEST_F(ValueStoreTest, AnyStringRoundTripsAsTextAndAsName) {
    // Samples chosen to collide with the file's own syntax: quotes, trailing backslashes, line
    // ends, a whole value line, a section header, the default-value sign and text that already
    // looks like an escape. The last three hold surrogates without a proper partner, which UTF-8
    // cannot encode, so they survive only if they are escaped.
    const QString texts[] = {
        QString(),
        QStringLiteral("Archos AV300 series"),
        QStringLiteral("C:\\temp\\"),
        QStringLiteral("\\\\server\\share\\"),
        QStringLiteral("say \"hi\" \\\" \"\""),
        QStringLiteral("line\nbreak\r\nand CR\rend\n"),
        QStringLiteral("\"Name\"=dword:00000001"),
        QStringLiteral("[HKEY_CURRENT_USER\\Software]"),
        QStringLiteral("@"),
        QStringLiteral("  spaces and\ttabs  "),
        QStringLiteral("\\u0041 \\n \\"),
        QStringLiteral("\u00e9t\u00e9 \u65e5\u672c \U0001F600 \u2028 \ufeff \u00a0"),
        QString(QChar(0)) + QStringLiteral("nul\x01\x1b\x7f"),
        QString(QChar(0xd800)) + QStringLiteral("lone high"),
        QStringLiteral("lone low") + QChar(0xdc00),
        QString(QChar(0xdc00)) + QChar(0xd800),
    };
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const QString name = QStringLiteral("v%1").arg(i);
        ASSERT_TRUE(m_store.writeString(kSettingsKey, name, texts[i])) << i;
        // An empty name stands for the default value of a key, written as @ in the file, so the
        // empty text is tried as a value only.
        if (!texts[i].isEmpty()) {
            // The index is stored as the number, so two names that were confused with each other
            // would show up as a wrong number.
            ASSERT_TRUE(m_store.writeInteger(QStringLiteral("Names"), texts[i], std::uint32_t(i)));
        }
    }
    const ValueStore reopened(storePath());
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(reopened.readString(kSettingsKey, QStringLiteral("v%1").arg(i)), texts[i]) << i;
        if (!texts[i].isEmpty()) {
            EXPECT_EQ(reopened.readInteger(QStringLiteral("Names"), texts[i]), std::uint32_t(i))
                << i;
        }
    }
    // Values come back in the order they were first written. The empty text at index 0 was
    // skipped, so 16 texts give 15 names and names[0] is texts[1].
    const std::vector<ValueStore::Value> names = reopened.values(QStringLiteral("Names"));
    ASSERT_EQ(names.size(), std::size(texts) - 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].name, texts[i + 1]) << i;
    // Readable apart from the escapes: non-ASCII text is stored as itself.
    EXPECT_TRUE(fileContent().contains(QStringLiteral("\u65e5\u672c").toUtf8()));
}

// Includes both sides of the signed limit: 0x80000000 and above would turn negative or be cut off
// if the number passed through a signed 32-bit type on its way to the file or back.
TEST_F(ValueStoreTest, IntegersRoundTripOverTheFullRange) {
    const std::uint32_t numbers[] = {0, 1, 12, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff};
    for (std::uint32_t number : numbers) {
        ASSERT_TRUE(m_store.writeInteger(QString(), QStringLiteral("MencoderPos"), number));
        // A new store for each number forces a read from the file just written.
        EXPECT_EQ(ValueStore(storePath()).readInteger(QString(), QStringLiteral("MencoderPos")),
                  number);
    }
}

// A name holds one value of one type. Reading it as the other type gives nothing rather than a
// conversion, even for the text "12".
TEST_F(ValueStoreTest, StringAndIntegerAreKeptApart) {
    ASSERT_TRUE(
        m_store.writeString(QString(), QStringLiteral("MencoderPos"), QStringLiteral("12")));
    EXPECT_EQ(m_store.readString(QString(), QStringLiteral("MencoderPos")), QStringLiteral("12"));
    EXPECT_EQ(m_store.readInteger(QString(), QStringLiteral("MencoderPos")), std::nullopt);

    // The name differs in case but means the same value, so this write replaces the string with an
    // integer. The list below still has one entry, under the spelling of the first write.
    ASSERT_TRUE(m_store.writeInteger(QString(), QStringLiteral("mencoderpos"), 12));
    EXPECT_EQ(m_store.readString(QString(), QStringLiteral("MencoderPos")), std::nullopt);
    EXPECT_EQ(m_store.readInteger(QString(), QStringLiteral("MencoderPos")), 12u);
    const std::vector<ValueStore::Value> values = m_store.values(QString());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, QStringLiteral("MencoderPos"));
    EXPECT_EQ(values[0].type, ValueStore::Type::Integer);

    EXPECT_FALSE(m_store.valueExists(QString(), QStringLiteral("MencoderTrem")));
    EXPECT_EQ(m_store.readString(QStringLiteral("Missing\\Key"), QStringLiteral("x")),
              std::nullopt);
}

// A batch may mix types, replace existing values and add new ones in a single call.
TEST_F(ValueStoreTest, OneWriteSetsSeveralValuesOfEitherType) {
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("Device"), QStringLiteral("PDA")));
    ASSERT_TRUE(m_store.writeInteger(kSettingsKey, QStringLiteral("Etat"), 7));
    using Value = ValueStore::Value;
    // "etat" meets the existing "Etat" and changes it from the integer 7 to the string "40" in its
    // old place. The other two are appended, so the order becomes Device, Etat, Pass,
    // EtapeEnCours.
    const ValueStore::WriteResult written = m_store.writeValues(
        kSettingsKey, {Value::string(QStringLiteral("etat"), QStringLiteral("40")),
                       Value::integer(QStringLiteral("Pass"), 2),
                       Value::string(QStringLiteral("EtapeEnCours"), QStringLiteral("PASS 1"))});
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    const std::vector<ValueStore::Value> values = ValueStore(storePath()).values(kSettingsKey);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].text, QStringLiteral("PDA"));
    EXPECT_EQ(values[1].name, QStringLiteral("Etat"));
    EXPECT_EQ(values[1].type, ValueStore::Type::String);
    EXPECT_EQ(values[1].text, QStringLiteral("40"));
    EXPECT_EQ(values[2].number, 2u);
    EXPECT_EQ(values[3].text, QStringLiteral("PASS 1"));
}

TEST_F(ValueStoreTest, KeysAndNamesCompareWithoutCaseAndKeepTheirFirstCase) {
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("Device"), QStringLiteral("PDA")));
    // A trailing separator does not count as a further, empty level.
    EXPECT_EQ(
        m_store.readString(QStringLiteral("SOFTWARE\\razarora\\VIREO\\"), QStringLiteral("dEvIcE")),
        QStringLiteral("PDA"));
    // Leading and doubled separators are ignored too: this path reduces to software and Razarora.
    EXPECT_TRUE(m_store.keyExists(QStringLiteral("\\software\\\\Razarora\\")));

    ASSERT_TRUE(m_store.writeString(QStringLiteral("software\\RAZARORA\\vireo"),
                                    QStringLiteral("DEVICE"), QStringLiteral("PC")));
    // The new sub-key must join the existing branch despite the different case. A second branch
    // would show up below as another child of the root or of Software.
    ASSERT_TRUE(m_store.writeString(QStringLiteral("software\\razarora\\vireo\\New"),
                                    QStringLiteral("x"), QStringLiteral("y")));
    const std::vector<ValueStore::Value> values = m_store.values(kSettingsKey);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, QStringLiteral("Device"));
    EXPECT_EQ(values[0].text, QStringLiteral("PC"));
    EXPECT_EQ(m_store.subKeys(QString()), QStringList{QStringLiteral("Software")});
    EXPECT_EQ(m_store.subKeys(QStringLiteral("software")), QStringList{QStringLiteral("Razarora")});
    EXPECT_EQ(m_store.subKeys(kSettingsKey), QStringList{QStringLiteral("New")});
}

// A write creates the missing keys on its path, so A and A\B exist here although one of them, A,
// holds no value. The empty path is the root.
TEST_F(ValueStoreTest, WritingMakesTheParentKeysAndListsChildrenInNameOrder) {
    for (const char* key : {"A\\b2", "A\\B\\C", "A\\B1", "Z", "A\\a0"})
        ASSERT_TRUE(m_store.writeInteger(QString::fromLatin1(key), QStringLiteral("n"), 1));
    EXPECT_TRUE(m_store.keyExists(QStringLiteral("A")));
    EXPECT_TRUE(m_store.keyExists(QStringLiteral("A\\B")));
    EXPECT_TRUE(m_store.keyExists(QString()));
    // C was made below A\B, so the key must not be found one level higher.
    EXPECT_FALSE(m_store.keyExists(QStringLiteral("A\\C")));
    EXPECT_TRUE(m_store.values(QStringLiteral("A")).empty());
    EXPECT_EQ(m_store.subKeys(QString()), (QStringList{"A", "Z"}));
    // The order ignores case: a0, B, B1, b2. Plain character order would put both capitals ahead
    // of a0.
    EXPECT_EQ(m_store.subKeys(QStringLiteral("A")), (QStringList{"a0", "B", "B1", "b2"}));
    EXPECT_EQ(m_store.subKeys(QStringLiteral("A\\B\\C")), QStringList());
    EXPECT_EQ(m_store.subKeys(QStringLiteral("Missing")), QStringList());
}

TEST_F(ValueStoreTest, DeletingAValueKeepsTheOthersAndAMissingOneIsNoError) {
    // Deleting reports success when there is nothing to delete, even with no file at all, and
    // leaves the disk untouched in that case.
    EXPECT_TRUE(m_store.deleteValue(kSettingsKey, QStringLiteral("Etat")));
    EXPECT_TRUE(m_store.deleteKey(kSettingsKey));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(storePath()).absolutePath()))
        << "deleting from a store that does not exist made its folder";

    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("Etat"), QStringLiteral("40")));
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("NumEtape"), QStringLiteral("1")));
    EXPECT_TRUE(m_store.deleteValue(kSettingsKey, QStringLiteral("ETAT")));
    EXPECT_FALSE(m_store.valueExists(kSettingsKey, QStringLiteral("Etat")));
    EXPECT_EQ(m_store.readString(kSettingsKey, QStringLiteral("NumEtape")), QStringLiteral("1"));
    EXPECT_TRUE(m_store.deleteValue(kSettingsKey, QStringLiteral("Etat")));
    EXPECT_TRUE(m_store.deleteValue(QStringLiteral("No\\Such\\Key"), QStringLiteral("Etat")));
    // The key outlives the deletion of one of its values.
    EXPECT_TRUE(m_store.keyExists(kSettingsKey));
}

TEST_F(ValueStoreTest, SeveralValuesGoInOneWrite) {
    for (const char* name : {"Speed", "Size", "Trem", "Pos"})
        ASSERT_TRUE(m_store.writeInteger(QString(), QLatin1String(name), 7));
    // Names match without regard to case, and the missing one neither fails the call nor stops the
    // others from going.
    EXPECT_TRUE(m_store.deleteValues(QString(), {"SPEED", "size", "Trem", "Missing"}));
    EXPECT_EQ(m_store.values(QString()).size(), 1u);
    EXPECT_EQ(m_store.readInteger(QString(), QStringLiteral("Pos")), 7u);
    // Nothing left to delete: the file stays as it is.
    const QDateTime written = QFileInfo(storePath()).lastModified();
    // Long enough for a rewritten file to get a visibly later time; without the pause an unwanted
    // write could go unnoticed.
    QThread::msleep(20);
    EXPECT_TRUE(m_store.deleteValues(QString(), {"Speed", "Size"}));
    EXPECT_EQ(QFileInfo(storePath()).lastModified(), written);
}

// A key owns the keys below it, not those whose names merely begin the same way. "A\B2" and "A\B
// C" both start with "A\B" but have no separator after it, so they must stay.
TEST_F(ValueStoreTest, DeletingAKeyRemovesItsSubKeysOnly) {
    // Each key stores its own path as text, so a survivor can be told apart from its neighbours.
    for (const char* key : {"A\\B", "A\\B\\C", "A\\B\\C\\D", "A\\B2", "A\\B C", "A"})
        ASSERT_TRUE(m_store.writeString(QString::fromLatin1(key), QStringLiteral("v"),
                                        QString::fromLatin1(key)));
    EXPECT_TRUE(m_store.deleteKey(QStringLiteral("a\\b\\")));
    EXPECT_FALSE(m_store.keyExists(QStringLiteral("A\\B")));
    EXPECT_FALSE(m_store.keyExists(QStringLiteral("A\\B\\C")));
    EXPECT_FALSE(m_store.keyExists(QStringLiteral("A\\B\\C\\D")));
    // A space sorts before the digit 2, hence "B C" first.
    EXPECT_EQ(m_store.subKeys(QStringLiteral("A")), (QStringList{"B C", "B2"}));
    EXPECT_EQ(m_store.readString(QStringLiteral("A"), QStringLiteral("v")), QStringLiteral("A"));
    EXPECT_EQ(m_store.readString(QStringLiteral("A\\B2"), QStringLiteral("v")),
              QStringLiteral("A\\B2"));

    EXPECT_TRUE(m_store.deleteKey(QStringLiteral("A\\B")));
    // The root cannot be deleted. A lone separator reduces to the same empty path and is refused
    // as well.
    EXPECT_FALSE(m_store.deleteKey(QString()));
    EXPECT_FALSE(m_store.deleteKey(QStringLiteral("\\")));
    EXPECT_TRUE(m_store.keyExists(QStringLiteral("A")));
}

// Line ends and a lone surrogate are accepted in value names, as the round-trip test shows, but
// not in key names, where the write is refused. Reading such a key finds nothing, and deleting it
// succeeds like deleting any missing key.
TEST_F(ValueStoreTest, KeyNamesThatALineCannotCarryAreRefused) {
    for (const QString& key :
         {QStringLiteral("Soft\nware"), QStringLiteral("A\\B\rC"), QString(QChar(0xd800))}) {
        EXPECT_FALSE(m_store.writeString(key, QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(m_store.keyExists(key));
        EXPECT_EQ(m_store.readString(key, QStringLiteral("v")), std::nullopt);
        EXPECT_TRUE(m_store.deleteKey(key));
    }
}

// Pins the exact bytes, so any change to the layout of the file shows here.
TEST_F(ValueStoreTest, FileIsTheDocumentedTextForm) {
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("Device"), QStringLiteral("PDA")));
    ASSERT_TRUE(m_store.writeInteger(kSettingsKey, QStringLiteral("QualVid"), 12));
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("TempRep"),
                                    QStringLiteral("C:\\temp\\ \"x\"\r\n\u00e9\x01")));
    // Written after the settings but expected ahead of them: sections follow the key order,
    // starting from the root, not the order of the writes.
    ASSERT_TRUE(m_store.writeInteger(QString(), QStringLiteral("MencoderPos"), 0xffffffff));
    // An empty name is written as @ without quotes, and the new key Alpha has to land before
    // Razarora.
    ASSERT_TRUE(m_store.writeString(QStringLiteral("Software\\Alpha"), QString(), QString()));
    EXPECT_EQ(QString::fromUtf8(fileContent()),
              QStringLiteral("Vireo Value Store Version 1\n"
                             "\n"
                             "[HKEY_CURRENT_USER]\n"
                             "\"MencoderPos\"=dword:ffffffff\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software]\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\Alpha]\n"
                             "@=\"\"\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\Razarora]\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\Razarora\\Vireo]\n"
                             "\"Device\"=\"PDA\"\n"
                             "\"QualVid\"=dword:0000000c\n"
                             "\"TempRep\"=\"C:\\\\temp\\\\ \\\"x\\\"\\r\\n\u00e9\\u0001\"\n"));
}

// A malformed line is dropped without harming its neighbours. The input has a byte order mark,
// another program's first line, \r\n line ends and a last line without any end. Values count only
// inside a section of the current user's tree, so those before the first header, under the
// machine's tree or after a header without its closing bracket are ignored.
TEST_F(ValueStoreTest, HandEditedFileIsReadLineByLine) {
    writeFile("\xef\xbb\xbf"
              "Windows Registry Editor Version 5.00\r\n"
              "\"Outside\"=\"no section yet\"\r\n"
              "[hkey_current_user\\Software\\Razarora\\Vireo]\r\n"
              "; a comment\r\n"
              "  \"Device\" = \"PDA\"  \r\n"
              "\"QualVid\"=DWORD:C\r\n"
              "\"Short\"=dword:1\r\n"
              "\"TooLong\"=dword:123456789\r\n"
              "\"NotHex\"=dword:0x12\r\n"
              "\"Empty\"=dword:\r\n"
              "\"BadEscape\"=\"a\\tb\"\r\n"
              "\"ShortUnicode\"=\"\\u12\"\r\n"
              "\"Unclosed\"=\"abc\r\n"
              "\"Trailing\"=\"abc\" x\r\n"
              "\"Binary\"=hex:01,02\r\n"
              "NoQuotes=\"x\"\r\n"
              "\"Device\"=\"PC\"\r\n"
              "@=\"default\"\r\n"
              "\"Escaped\"=\"\\u00e9\\\\\\\"\"\r\n"
              "[HKEY_LOCAL_MACHINE\\Software]\r\n"
              "\"Machine\"=\"x\"\r\n"
              "[HKEY_CURRENT_USER\\Broken\r\n"
              "\"InBroken\"=\"x\"\r\n"
              "[HKEY_CURRENT_USER]\n"
              "\"MencoderPos\"=dword:0000002a");
    // A missing optional is checked as well: a string must not be readable as a number, nor a
    // number as a string.
    struct Expected {
        const char* name;
        std::optional<QString> text;
        std::optional<std::uint32_t> number;
    };
    // Device occurs twice and the later line wins. The number C is hexadecimal and gives 12. The
    // entry with the empty name is the @ line.
    const Expected expected[] = {
        {"Device", QStringLiteral("PC"), std::nullopt},
        {"QualVid", std::nullopt, 12},
        {"Short", std::nullopt, 1},
        {"", QStringLiteral("default"), std::nullopt},
        {"Escaped", QStringLiteral("\u00e9\\\""), std::nullopt},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(m_store.readString(kSettingsKey, QString::fromLatin1(e.name)), e.text) << e.name;
        EXPECT_EQ(m_store.readInteger(kSettingsKey, QString::fromLatin1(e.name)), e.number)
            << e.name;
    }
    // Counting the values shows that none of the malformed lines slipped in under some other name:
    // five were readable, five are kept.
    EXPECT_EQ(m_store.values(kSettingsKey).size(), std::size(expected));
    EXPECT_EQ(m_store.readInteger(QString(), QStringLiteral("MencoderPos")), 42u);
    // The unclosed header must not create a key named Broken, nor may its value fall through to
    // the root.
    EXPECT_EQ(m_store.subKeys(QString()), QStringList{QStringLiteral("Software")});
    EXPECT_EQ(m_store.values(QString()).size(), 1u);

    // A write keeps everything that was read and drops the rest.
    ASSERT_TRUE(m_store.writeString(kSettingsKey, QStringLiteral("Locale"), QStringLiteral("FR")));
    EXPECT_EQ(m_store.values(kSettingsKey).size(), std::size(expected) + 1);
    EXPECT_EQ(m_store.readString(kSettingsKey, QStringLiteral("device")), QStringLiteral("PC"));
    EXPECT_FALSE(fileContent().contains("Machine"));
}

TEST_F(ValueStoreTest, GarbageFileIsReadWithoutHarmAndAWriteAfterItWorks) {
    // Random bytes, rich in the characters the reader looks for.
    static constexpr char kAlphabet[] = "[]\"\\=@:\n\r dwordHKEY_CURRENT_USER\x00\xff\xc3\xa9";
    // The length is given explicitly because the alphabet contains a zero byte, at which a
    // conversion from a plain C string would stop. One is taken off for the terminator.
    const QByteArray alphabet(kAlphabet, sizeof kAlphabet - 1);
    // Fixed seeds give the same bytes in each run, so a failure can be repeated from the seed it
    // prints.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        QByteArray bytes(64 * 1024, '\0');
        // About half of the bytes may have any value and the rest come from the alphabet, which
        // makes brackets, quotes and line ends frequent.
        for (char& byte : bytes)
            byte = random.bounded(2) ? char(random.bounded(256))
                                     : alphabet[random.bounded(int(alphabet.size()))];
        // Odd seeds start with a valid header and an opened string, so the noise is also read from
        // inside a value of a real section.
        if (seed % 2)
            bytes.prepend("[HKEY_CURRENT_USER\\Software\\Razarora\\Vireo]\n\"A\"=\"");
        writeFile(bytes);

        // The results are thrown away; the point is that the calls return whatever keys the noise
        // has produced.
        for (const QString& key : m_store.subKeys(QString())) {
            m_store.values(key);
            m_store.subKeys(key);
        }
        m_store.values(kSettingsKey);
        m_store.readString(kSettingsKey, QStringLiteral("A"));

        ASSERT_TRUE(
            m_store.writeString(kSettingsKey, QStringLiteral("Device"), QStringLiteral("PDA")))
            << seed;
        ASSERT_TRUE(m_store.writeInteger(QString(), QStringLiteral("MencoderPos"), seed));
        EXPECT_EQ(m_store.readString(kSettingsKey, QStringLiteral("Device")),
                  QStringLiteral("PDA"));
        EXPECT_EQ(m_store.readInteger(QString(), QStringLiteral("MencoderPos")), seed);
        // Removes the whole branch, including whatever the noise left below Software.
        EXPECT_TRUE(m_store.deleteKey(QStringLiteral("Software")));
        EXPECT_FALSE(m_store.keyExists(kSettingsKey));
    }
}

TEST_F(ValueStoreTest, AStoreThatCannotBeReadIsNotReplaced) {
    // As a folder, the store exists but cannot be read; a write must not put an empty store there.
    ASSERT_TRUE(QDir().mkpath(storePath()));
    EXPECT_FALSE(
        m_store.writeString(kSettingsKey, QStringLiteral("Device"), QStringLiteral("PDA")));
    const ValueStore::WriteResult refused = m_store.writeValues(
        kSettingsKey, {ValueStore::Value::string(QStringLiteral("Device"), QStringLiteral("PDA"))});
    EXPECT_FALSE(refused.ok);
    // The message names the path, so the user can tell which file is at fault.
    EXPECT_TRUE(refused.error.contains(storePath())) << refused.error.toStdString();
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
    EXPECT_EQ(m_store.readString(kSettingsKey, QStringLiteral("Device")), std::nullopt);
}

TEST(ValueStoreDefaultPath, LiesInTheUsersPrivateConfigFolder) {
    // Both guards must be made before the first qputenv, since they record the values found at
    // this moment.
    const EnvironmentGuard config("XDG_CONFIG_HOME");
    const EnvironmentGuard home("HOME");
    QTemporaryDir dir;
    // Named but not created, so the test can see when the folder appears and with which
    // permissions.
    const QString configHome = dir.filePath(QStringLiteral("xdg"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    ValueStore store;
    EXPECT_EQ(store.filePath(), configHome + QStringLiteral("/Vireo/values.reg"));
    EXPECT_EQ(ValueStore::defaultFilePath(), store.filePath());
    EXPECT_FALSE(QFileInfo::exists(configHome)) << "nothing is made before the first write";

    ASSERT_TRUE(store.writeInteger(QString(), QStringLiteral("MencoderPos"), 7));
    EXPECT_EQ(ValueStore(store.filePath()).readInteger(QString(), QStringLiteral("MencoderPos")),
              7u);
    // Both levels were made by the write and must be open to the owner alone, whatever the umask
    // of the test run.
    for (const QString& folder : {configHome, configHome + QStringLiteral("/Vireo")}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
    // Only the store and its lock file are left behind.
    EXPECT_EQ(QDir(configHome + QStringLiteral("/Vireo")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"values.reg", "values.reg.lock"}));

    // The folder need not exist, because the checks below compare path text and write nothing.
    const QString homeFolder = dir.filePath(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(homeFolder));
    // An empty or relative XDG_CONFIG_HOME counts as unset, as the XDG base directory rules ask,
    // and the path falls back to .config in the home folder.
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/config")}) {
        qputenv("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(ValueStore::defaultFilePath(),
                  homeFolder + QStringLiteral("/.config/Vireo/values.reg"))
            << unusable.toStdString();
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ValueStore::defaultFilePath(),
              homeFolder + QStringLiteral("/.config/Vireo/values.reg"));
}
