// The title lister's output ("Temp.txt") as the DVD title analysis reads it.

#include "FuzzInput.h"
#include "media/DvdTitleListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = QString::fromUtf8(vireo::fuzz::bytesOf(data, size)).split(u'\n');
    vireo::DvdTitleListing listing;
    (void)vireo::readTitleListing(lines, listing);
    return 0;
}
