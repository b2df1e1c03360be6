// The store file's text form is described at the top of ValueStoreFormat.cpp (and in
// VALUE_STORE.md). Writers take turns through flock() on "<store>.lock", read the file, change it
// and rename a complete new file, flushed to the disk, over it; readers take no lock, since a
// rename is atomic.
//
// Deleting a value or key that does not exist succeeds (returns true): the caller's aim, its
// absence, holds. A key path that cannot be stored (a control character in a name) makes writes
// fail; reads find nothing there and deletes succeed.

#include "platform/ValueStore.h"

#include "platform/WriteAll.h"

#include "platform/DiskSync.h"
#include "platform/ValueStoreFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vireo {

namespace {

constexpr char kFolderName[] = "Vireo";
constexpr char kFileName[] = "values.reg";

// Closes the descriptor at the end of its scope.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    const int fd;
};

// A missing file reads as empty; any other failure gives false.
bool readStoreFile(const QByteArray& path, QByteArray& bytes) {
    bytes.clear();
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0)
        return errno == ENOENT;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, count);
        else if (count == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

// Makes the folder and its missing parents private to the user.
bool makeFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0 || !makeFolder(path.left(slash)))
        return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

QString failure(const char* what, const QByteArray& path) {
    return QStringLiteral("cannot %1 %2: %3")
        .arg(QLatin1String(what), QFile::decodeName(path), QString::fromLocal8Bit(strerror(errno)));
}

// The new file is flushed to the disk before it replaces the old one, so that after a power cut
// the store is either the old file or the new one.
ValueStore::WriteResult replaceFile(const QByteArray& path, const QByteArray& folder,
                                    const QByteArray& bytes) {
    const QByteArray temporary = path + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return {false, failure("create", temporary)};
    QString error;
    if (!writeAll(fd, bytes.constData(), std::size_t(bytes.size())))
        error = failure("write", temporary);
    else if (!syncFileToDisk(fd))
        error = failure("flush", temporary);
    if (::close(fd) != 0 && error.isEmpty())
        error = failure("write", temporary);
    if (error.isEmpty() && ::rename(temporary.constData(), path.constData()) != 0)
        error = failure("replace", path);
    if (!error.isEmpty()) {
        ::unlink(temporary.constData());
        return {false, error};
    }
    syncFolderToDisk(folder);
    return {};
}

// The change returns whether it changed anything; an unchanged store is not rewritten. A store
// that exists but cannot be read is never replaced, so its values are not lost.
ValueStore::WriteResult changeStore(const QString& filePath,
                                    const std::function<bool(StoredKeys&)>& change) {
    const QByteArray path = QFile::encodeName(filePath);
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    if (!makeFolder(folder))
        return {false, failure("make the folder", folder)};
    const FileDescriptor lock(
        ::open((path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.fd < 0)
        return {false, failure("open", path + ".lock")};
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return {false, failure("lock", path + ".lock")};
    QByteArray bytes;
    if (!readStoreFile(path, bytes))
        return {false, failure("read", path)};
    StoredKeys keys = parseValueStore(bytes);
    if (!change(keys))
        return {};
    // The lock is released when its file closes, after the rename.
    return replaceFile(path, folder, formatValueStore(keys));
}

bool storeFileMissing(const QString& filePath) {
    return ::access(QFile::encodeName(filePath).constData(), F_OK) != 0 && errno == ENOENT;
}

StoredKeys loadStore(const QString& filePath) {
    QByteArray bytes;
    if (!readStoreFile(QFile::encodeName(filePath), bytes))
        bytes.clear();
    return parseValueStore(bytes);
}

const ValueStore::Value* findValue(const StoredKey& key, const QString& name) {
    for (const ValueStore::Value& value : key.values)
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

std::optional<ValueStore::Value> loadValue(const QString& filePath, const QString& key,
                                           const QString& name) {
    const auto path = normalisedKeyPath(key);
    if (!path)
        return std::nullopt;
    const StoredKeys keys = loadStore(filePath);
    const qsizetype index = findKey(keys, *path);
    if (index < 0)
        return std::nullopt;
    if (const ValueStore::Value* value = findValue(keys[index], name))
        return *value;
    return std::nullopt;
}

ValueStore::WriteResult storeValues(const QString& filePath, const QString& key,
                                    const std::vector<ValueStore::Value>& values) {
    const auto path = normalisedKeyPath(key);
    if (!path)
        return {false, QStringLiteral("the key path \"%1\" cannot be stored").arg(key)};
    return changeStore(filePath, [&](StoredKeys& keys) {
        const std::size_t keyCount = keys.size();
        StoredKey& stored = keys[makeKey(keys, *path)];
        bool changed = false;
        for (const ValueStore::Value& value : values)
            changed = setValue(stored, value) || changed;
        return changed || keys.size() != keyCount;
    });
}

bool isSameOrBelow(const QString& path, const QString& ancestor) {
    return path.compare(ancestor, Qt::CaseInsensitive) == 0 ||
           (path.size() > ancestor.size() && path[ancestor.size()] == u'\\' &&
            path.startsWith(ancestor, Qt::CaseInsensitive));
}

} // namespace

ValueStore::ValueStore() : m_filePath(defaultFilePath()) {}

ValueStore::ValueStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString ValueStore::defaultFilePath() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + QLatin1String(kFolderName) + u'/' + QLatin1String(kFileName);
}

std::optional<QString> ValueStore::readString(const QString& key, const QString& name) const {
    const auto value = loadValue(m_filePath, key, name);
    if (!value || value->type != Type::String)
        return std::nullopt;
    return value->text;
}

std::optional<std::uint32_t> ValueStore::readInteger(const QString& key,
                                                     const QString& name) const {
    const auto value = loadValue(m_filePath, key, name);
    if (!value || value->type != Type::Integer)
        return std::nullopt;
    return value->number;
}

bool ValueStore::valueExists(const QString& key, const QString& name) const {
    return loadValue(m_filePath, key, name).has_value();
}

bool ValueStore::keyExists(const QString& key) const {
    const auto path = normalisedKeyPath(key);
    return path && findKey(loadStore(m_filePath), *path) >= 0;
}

std::vector<ValueStore::Value> ValueStore::values(const QString& key) const {
    const auto path = normalisedKeyPath(key);
    if (!path)
        return {};
    StoredKeys keys = loadStore(m_filePath);
    const qsizetype index = findKey(keys, *path);
    if (index < 0)
        return {};
    return std::move(keys[index].values);
}

QStringList ValueStore::subKeys(const QString& key) const {
    const auto path = normalisedKeyPath(key);
    if (!path)
        return {};
    const StoredKeys keys = loadStore(m_filePath);
    const qsizetype index = findKey(keys, *path);
    if (index < 0)
        return {};
    const QString& parent = keys[index].path;
    const qsizetype start = parent.isEmpty() ? 0 : parent.size() + 1;
    QStringList names;
    for (const StoredKey& child : keys) {
        if (child.path.size() <= start || (!parent.isEmpty() && !isSameOrBelow(child.path, parent)))
            continue;
        if (child.path.indexOf(u'\\', start) < 0)
            names.append(child.path.mid(start));
    }
    return names;
}

bool ValueStore::writeString(const QString& key, const QString& name, const QString& text) {
    return writeValues(key, {Value::string(name, text)}).ok;
}

bool ValueStore::writeInteger(const QString& key, const QString& name, std::uint32_t number) {
    return writeValues(key, {Value::integer(name, number)}).ok;
}

ValueStore::WriteResult ValueStore::writeValues(const QString& key,
                                                const std::vector<Value>& values) {
    return storeValues(m_filePath, key, values);
}

bool ValueStore::deleteValue(const QString& key, const QString& name) {
    return deleteValues(key, {name});
}

bool ValueStore::deleteValues(const QString& key, const QStringList& names) {
    const auto path = normalisedKeyPath(key);
    if (!path || storeFileMissing(m_filePath))
        return true;
    return changeStore(m_filePath,
                       [&](StoredKeys& keys) {
                           const qsizetype index = findKey(keys, *path);
                           if (index < 0)
                               return false;
                           return std::erase_if(keys[index].values, [&](const Value& value) {
                                      return names.contains(value.name, Qt::CaseInsensitive);
                                  }) > 0;
                       })
        .ok;
}

bool ValueStore::deleteKey(const QString& key) {
    const auto path = normalisedKeyPath(key);
    if (path && path->isEmpty())
        return false;
    if (!path || storeFileMissing(m_filePath))
        return true;
    return changeStore(m_filePath,
                       [&](StoredKeys& keys) {
                           const qsizetype index = findKey(keys, *path);
                           if (index < 0)
                               return false;
                           const QString stored = keys[index].path;
                           return std::erase_if(keys, [&](const StoredKey& k) {
                                      return isSameOrBelow(k.path, stored);
                                  }) > 0;
                       })
        .ok;
}

} // namespace vireo
