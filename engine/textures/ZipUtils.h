#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// zlib helpers for images and other data that arrive compressed.
class ZipUtils {
public:
    // Output beyond this many bytes is refused, so that a small hostile
    // stream cannot inflate into all of memory.
    static constexpr size_t kMaxInflatedLength = 256u * 1024u * 1024u;

    // Data starting with the gzip magic bytes 1f 8b.
    static bool isGzip(const unsigned char* data, size_t length);
    // Inflates a whole gzip (or zlib) stream. False for corrupt, truncated
    // or oversized data; out is then empty.
    static bool inflateGzip(const unsigned char* data, size_t length, std::vector<unsigned char>& out,
                            size_t maxLength = kMaxInflatedLength);

    // The engine's compressed texture container: the magic "ETZ1", the
    // inflated length as 32-bit big-endian, then one zlib stream.
    static bool isCompressedContainer(const unsigned char* data, size_t length);
    static bool inflateCompressedContainer(const unsigned char* data, size_t length, std::vector<unsigned char>& out);
    // Builds such a container (tools and tests).
    static bool makeCompressedContainer(const unsigned char* data, size_t length, std::vector<unsigned char>& out);
};

}  // namespace engine
