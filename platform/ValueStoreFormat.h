#pragma once
// The contents of the value store file: its keys in memory and their text form.

#include "platform/ValueStore.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vireo {

struct StoredKey {
    QString path; // normalised; empty for the root
    std::vector<ValueStore::Value> values;
};

// Every key of a store, the root first, each parent before its children, siblings in name order.
// Each key's parents are in the list too.
using StoredKeys = std::vector<StoredKey>;

// A key path without leading, trailing or doubled backslashes; nullopt when a component holds a
// control character or a broken UTF-16 surrogate, which a section line could not carry.
std::optional<QString> normalisedKeyPath(const QString& path);

// Index of the key with this normalised path, compared without case; -1 when absent.
qsizetype findKey(const StoredKeys& keys, const QString& path);
// Index of the key, made with its missing parents where it belongs; existing components keep
// their stored case, new ones take the case given.
qsizetype makeKey(StoredKeys& keys, const QString& path);
// Replaces the value of the same name (keeping the stored name) or appends it; false when the
// key already held exactly this value.
bool setValue(StoredKey& key, const ValueStore::Value& value);

// Reads any bytes: lines that are not understood are skipped. The result always holds the root.
StoredKeys parseValueStore(const QByteArray& bytes);
QByteArray formatValueStore(const StoredKeys& keys);

} // namespace vireo
