#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures made for decoder tests with libpng, libjpeg and zlib directly,
// independent of the engine's own encoders.
namespace test_images {

using Bytes = std::vector<unsigned char>;

// Pixel value at (x, y) for channel c: a pattern the tests can check.
inline unsigned char patternAt(int x, int y, int c) { return static_cast<unsigned char>((x * 7 + y * 13 + c * 50) & 0xFF); }

// PNG colour types: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA.
Bytes makePng(int width, int height, int colorType);
Bytes makeJpeg(int width, int height, bool grey, int quality = 95);
Bytes gzip(const Bytes& data);
// An uncompressed TGA (24 or 32 bits, or 8-bit grey), bottom-up, with the
// version 2 footer.
Bytes makeTga(int width, int height, int bits);
// A PNG that is only a signature and an IHDR claiming this size (valid CRC).
Bytes pngHeaderOnly(uint32_t width, uint32_t height);
// A JPEG whose frame header claims this size, followed by nothing useful.
Bytes jpegWithSize(const Bytes& jpeg, uint16_t width, uint16_t height);
// Damaged JPEGs made from a real encoded one:
// the offset of the first byte after the start-of-scan header;
size_t jpegScanDataStart(const Bytes& jpeg);
// cut halfway through the scan data, nothing after (premature end of file);
Bytes jpegCutInsideScan(const Bytes& jpeg);
// the same cut, then the end-of-image marker (premature end of a data
// segment);
Bytes jpegCutInsideScanWithEnd(const Bytes& jpeg);
// three stray bytes after the first segment (extraneous bytes before the
// next marker), the rest intact;
Bytes jpegWithExtraneousBytes(const Bytes& jpeg);
// the JFIF segment's major version raised to 2 (an unknown revision).
Bytes jpegWithUnknownJfifRevision(const Bytes& jpeg);
Bytes randomBytes(size_t length, uint32_t seed);

}  // namespace test_images
