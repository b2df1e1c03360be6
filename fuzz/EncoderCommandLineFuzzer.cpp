// The encoder front's command line: the input is its arguments, separated by zero bytes.

#include "FuzzInput.h"
#include "tools/encoder-front/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vireo;
    const QByteArrayList args = fuzz::bytesOf(data, size).split('\0');
    (void)front::parseCommandLine(args);
    for (const QByteArray& arg : args)
        (void)front::secondsOf(arg);
    return 0;
}
