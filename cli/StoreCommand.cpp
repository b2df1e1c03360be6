/*
 * Reads, writes, deletes and lists entries of the value store from the command line.
 * runStoreCommand picks a branch by the verb together with the number of arguments, so a known
 * verb with a wrong count ends at the usage text just like an unknown one. For a listing, dump
 * walks the keys recursively and formats values through shown.
 */
#include "cli/StoreCommand.h"

#include "cli/CommandLine.h"
#include "platform/ValueStore.h"

#include <cstdio>

namespace vireo::cli {

namespace {

// The number after dword: is decimal, so a stored 16 prints as dword:16.
QString shown(const ValueStore::Value& v) {
    return v.type == ValueStore::Type::Integer ? QStringLiteral("dword:%1").arg(v.number)
                                               : QStringLiteral("\"%1\"").arg(v.text);
}

void dump(const ValueStore& store, const QString& key) {
    say(QStringLiteral("[HKEY_CURRENT_USER%1]").arg(key.isEmpty() ? QString() : u'\\' + key));
    for (const ValueStore::Value& v : store.values(key))
        say(QStringLiteral("\"%1\"=%2").arg(v.name, shown(v)));
    // Sub-key names are relative to their parent, so the full path is joined here; under the root,
    // the empty key, no leading backslash is added.
    for (const QString& sub : store.subKeys(key))
        dump(store, key.isEmpty() ? sub : key + u'\\' + sub);
}

} // namespace

int runStoreCommand(QStringList args) {
    CommandLine cl(std::move(args));
    const bool dword = cl.takeFlag(QStringLiteral("--dword"));
    const QStringList p = cl.positional();
    if (!cl.error().isEmpty())
        return printError(cl.error());
    const QString verb = p.value(0);
    ValueStore store;

    if (verb == u"get" && p.size() == 3) {
        if (auto text = store.readString(p[1], p[2])) {
            say(*text);
            return 0;
        }
        if (auto number = store.readInteger(p[1], p[2])) {
            say(QString::number(*number));
            return 0;
        }
        std::fprintf(stderr, "vireo-cli: no value %s under %s\n", p[2].toUtf8().constData(),
                     p[1].toUtf8().constData());
        return 1;
    }
    if (verb == u"set" && p.size() == 4) {
        bool ok = true;
        // The comma operator runs toUInt first to set ok, and a bad number then skips the write:
        // 4294967296 is one too large and never reaches the store.
        const bool written =
            dword ? (p[3].toUInt(&ok), ok && store.writeInteger(p[1], p[2], p[3].toUInt()))
                  : store.writeString(p[1], p[2], p[3]);
        // Tested before written, which is false for a bad number as well as for a failed write.
        if (!ok)
            return printError(QStringLiteral("not a 32-bit number: ") + p[3]);
        return written ? 0 : (std::fprintf(stderr, "vireo-cli: cannot write the value store\n"), 1);
    }
    if (verb == u"delete" && (p.size() == 2 || p.size() == 3)) {
        const bool done = p.size() == 3 ? store.deleteValue(p[1], p[2]) : store.deleteKey(p[1]);
        return done ? 0 : 1;
    }
    if (verb == u"dump" && p.size() <= 2) {
        // Without a KEY, value(1) is an empty string and the listing starts at the root.
        dump(store, p.value(1));
        return 0;
    }
    return printError(QStringLiteral("usage: vireo-cli store get KEY NAME | set KEY NAME VALUE "
                                     "[--dword] | delete KEY [NAME] | dump [KEY]"));
}

} // namespace vireo::cli
