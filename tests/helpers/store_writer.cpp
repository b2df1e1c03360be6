// Writes its own and shared values into a value store, round after round, for the store's
// concurrency test; one write of each round sets two values at once. Usage: store_writer <store
// file> <writer number> <rounds> Every 50th round it also fills a scratch key and deletes it again.

#include "platform/ValueStore.h"
#include "tests/helpers/StoreWriterValues.h"

#include <QString>
#include <cstdio>

using namespace vireo;
using namespace vireo::storewriter;

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_writer <store file> <writer> <rounds>\n");
        return 2;
    }
    ValueStore store(QString::fromLocal8Bit(argv[1]));
    const int writer = QString::fromLocal8Bit(argv[2]).toInt();
    const int rounds = QString::fromLocal8Bit(argv[3]).toInt();
    for (int round = 1; round <= rounds; ++round) {
        bool ok =
            store.writeInteger(QString(), countName(writer), std::uint32_t(round)) &&
            store.writeString(kKey, textName(writer), roundText(writer, round)) &&
            store.writeString(kKey, kSharedText, roundText(writer, round)) &&
            store.writeInteger(QString(), kSharedNumber, roundNumber(writer, round)) &&
            store
                .writeValues(
                    kKey,
                    {ValueStore::Value::integer(pairNumberName(writer), std::uint32_t(round)),
                     ValueStore::Value::string(pairTextName(writer), roundText(writer, round))})
                .ok;
        if (round % 50 == 0)
            ok = ok &&
                 store.writeString(scratchKey(writer) + QStringLiteral("\\Deep"), kSharedText,
                                   roundText(writer, round)) &&
                 store.deleteKey(scratchKey(writer));
        if (!ok) {
            std::fprintf(stderr, "writer %d: a write failed in round %d\n", writer, round);
            return 1;
        }
    }
    return 0;
}
