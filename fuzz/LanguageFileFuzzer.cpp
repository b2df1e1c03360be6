// A language file a user drops into the languages folder, in any code page.

#include "FuzzInput.h"
#include "lang/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vireo;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The first byte picks the code page, so single-byte and UTF-8 decoding are both reached.
    static const char* const pages[] = {"UTF-8", "CP1252", "CP1251", "CP932", "CP949", "CP874"};
    const char* page = size ? pages[data[0] % 6] : pages[0];
    const LanguageFile file = LanguageFile::fromBytes(bytes, QString::fromLatin1(page));
    for (const LanguageFile::Section& section : file.sections())
        for (const LanguageFile::Entry& entry : section.entries)
            (void)file.value(section.name, entry.key);
    (void)file.value(QStringLiteral("Main"), QStringLiteral("Caption"));
    return 0;
}
