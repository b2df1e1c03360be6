// A title information file of a DVD title: name, frames and chapter lines.

#include "FuzzInput.h"
#include "media/DvdTitleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = vireo::fuzz::writeScratch("title.txt", data, size);
    const vireo::DvdTitleInfo info = vireo::readDvdTitleInfo(path);
    (void)info.name();
    (void)info.frames();
    (void)info.chapterLines();
    return 0;
}
