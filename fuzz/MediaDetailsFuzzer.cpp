// The media probe on a mutated media file: whatever FFmpeg makes of it, the record must be
// built without a fault.

#include "FuzzInput.h"
#include "media/EnumVid.h"
#include "media/MediaDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int silenced = [] { vireo::quietMediaLibraries(false); return 0; }();
    (void)silenced;
    const QString path = vireo::fuzz::writeScratch("media.avi", data, size);
    (void)vireo::GetMediaDetails(path);
    return 0;
}
