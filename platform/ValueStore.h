#pragma once
// Vireo's stand-in for the per-user registry: keys with backslash paths holding typed values.
//
// One text file under $XDG_CONFIG_HOME/Vireo (default ~/.config/Vireo) holds every key. Key paths
// and value names compare without case; a name keeps the case it was first written with. String
// and 32-bit integer values are kept apart: reading a value as the other type finds nothing.
// Every write is a locked read-modify-write that renames a complete new file, flushed to the
// disk, into place, so several processes (GUI, launcher, encoder front) can write at once and a
// reader never sees a torn file. Values that belong together (the launcher's step, the
// encoder's progress) are written in one go with writeValues(), so a reader sees all of them
// changed or none.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vireo {

class ValueStore {
  public:
    enum class Type { String, Integer };
    struct Value {
        QString name;
        Type type = Type::String;
        QString text;             // for Type::String
        std::uint32_t number = 0; // for Type::Integer

        static Value string(QString name, QString text) {
            return {std::move(name), Type::String, std::move(text), 0};
        }
        static Value integer(QString name, std::uint32_t number) {
            return {std::move(name), Type::Integer, QString(), number};
        }
    };

    struct WriteResult {
        bool ok = true;
        QString error; // why the store could not be written
    };

    // The store in its default file; the file and its folder are made on the first write.
    ValueStore();
    explicit ValueStore(QString filePath);

    static QString defaultFilePath();
    const QString& filePath() const { return m_filePath; }

    // Key paths use backslashes ("Software\Razarora\Vireo"); the empty path is the root, where
    // the encoder's progress values live.
    std::optional<QString> readString(const QString& key, const QString& name) const;
    std::optional<std::uint32_t> readInteger(const QString& key, const QString& name) const;
    bool valueExists(const QString& key, const QString& name) const;
    bool keyExists(const QString& key) const;
    std::vector<Value> values(const QString& key) const;
    QStringList subKeys(const QString& key) const;

    // Writing creates the key (and its parents) when missing and replaces a value of either type.
    bool writeString(const QString& key, const QString& name, const QString& text);
    bool writeInteger(const QString& key, const QString& name, std::uint32_t number);
    // Writes all the values under the key in a single replace of the file: a reader sees either
    // none of them changed or all of them.
    WriteResult writeValues(const QString& key, const std::vector<Value>& values);
    bool deleteValue(const QString& key, const QString& name);
    // Several values of one key in one write: each write is flushed to the disk, twice.
    bool deleteValues(const QString& key, const QStringList& names);
    // Deletes the key with all its sub-keys; the root cannot be deleted.
    bool deleteKey(const QString& key);

  private:
    QString m_filePath;
};

} // namespace vireo
