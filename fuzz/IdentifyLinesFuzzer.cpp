// The player's identify lines, as the media probe reads them into a source's record.

#include "FuzzInput.h"
#include "media/EnumVid.h"
#include "media/IdentifyProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = QString::fromUtf8(vireo::fuzz::bytesOf(data, size)).split(u'\n');
    vireo::EnumVid record;
    (void)vireo::readIdentifyLines(lines, record);
    return 0;
}
