// A downloaded picture through the safe decoder.
#include "api/ImageDefended.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // Each decoder gets an image of its own in its own scope, so the second call starts from a
        // fresh object and the first image is already destroyed.
        ImageDefended image;
        (void)image.initWithImageDataDefended(data, static_cast<ssize_t>(size));
    }
    {
        ImageDefended image;
        (void)image.initWithJpgDataDefended(data, static_cast<ssize_t>(size));
    }
    return 0;
}
