#pragma once

#include "engine/textures/Image.h"

#include <sys/types.h>

// An image that decodes downloaded pictures defensively. JPEG goes through
// a decoder of its own whose libjpeg errors return instead of aborting and
// which fails on the warnings that mean missing data (a premature end of a
// data segment or of the file), so a half-grey picture never reaches the
// screen; other warnings are logged and the picture kept. Other formats use
// the engine's decoders; data of no known format fails.
class ImageDefended : public engine::Image {
public:
    // Any format the engine decodes, also wrapped in gzip or in the engine's
    // compressed container. False for null or empty data and for anything
    // that does not decode; the image is then empty.
    bool initWithImageDataDefended(const unsigned char* data, ssize_t length);
    // JPEG only, 8-bit grey or RGB.
    bool initWithJpgDataDefended(const unsigned char* data, ssize_t length);
};
