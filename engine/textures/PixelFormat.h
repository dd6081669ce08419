#pragma once

namespace engine {

// Layout of decoded pixels and texture data.
enum class PixelFormat {
    NONE,
    RGBA8888,  // 4 bytes: red, green, blue, alpha
    RGB888,    // 3 bytes: red, green, blue
    AI88,      // 2 bytes: intensity, alpha
    I8,        // 1 byte: intensity (grey)
    A8,        // 1 byte: alpha only
};

// Bytes per pixel; 0 for NONE.
inline int bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB888: return 3;
    case PixelFormat::AI88: return 2;
    case PixelFormat::I8:
    case PixelFormat::A8: return 1;
    case PixelFormat::NONE: return 0;
    }
    return 0;
}

inline const char* pixelFormatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::I8: return "I8";
    case PixelFormat::A8: return "A8";
    case PixelFormat::NONE: return "NONE";
    }
    return "?";
}

}  // namespace engine
