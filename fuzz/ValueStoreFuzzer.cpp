// The value store's file, as found after a crash or a foreign edit: it must parse, and what it
// parses must write and read back to the same keys.

#include "FuzzInput.h"
#include "platform/ValueStoreFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vireo;
    const StoredKeys keys = parseValueStore(fuzz::bytesOf(data, size));
    const QByteArray written = formatValueStore(keys);
    const StoredKeys again = parseValueStore(written);
    if (again.size() != keys.size())
        std::abort();
    for (const StoredKey& key : keys)
        if (findKey(again, key.path) < 0)
            std::abort();
    return 0;
}
