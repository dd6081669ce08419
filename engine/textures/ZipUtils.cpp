/*
 * Inflates and builds zlib data in memory. Both inflating methods go through inflateStream(),
 * which works in 64 KiB chunks under a byte limit and leaves either the complete output or an
 * empty vector. The gzip path takes its limit from the caller, while the container path takes it
 * from the length stored in the header and then demands exactly that many bytes.
 * makeCompressedContainer() writes the layout that inflateCompressedContainer() reads.
 */
#include "engine/textures/ZipUtils.h"

#include "engine/base/Log.h"

#include <zlib.h>

#include <cstring>

namespace engine {
namespace {

constexpr unsigned char kContainerMagic[4] = {'E', 'T', 'Z', '1'};
constexpr size_t kContainerHeader = 8;

// windowBits 15 + 32 accepts both gzip and zlib headers.
bool inflateStream(const unsigned char* data, size_t length, int windowBits, std::vector<unsigned char>& out,
                   size_t maxLength) {
    out.clear();
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, windowBits) != Z_OK) return false;
    unsigned char chunk[64 * 1024];
    size_t remaining = length;
    const unsigned char* next = data;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && remaining > 0) {
            // avail_in is narrower than size_t on 64-bit platforms, so input goes in by at most 1
            // GiB: 2.5 GiB take three steps of 1, 1 and 0.5.
            const size_t step = remaining > (1u << 30) ? (1u << 30) : remaining;
            stream.next_in = const_cast<unsigned char*>(next);
            stream.avail_in = static_cast<uInt>(step);
            next += step;
            remaining -= step;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - stream.avail_out;
        // Tested before the append, so out never exceeds the limit: with 100 allowed and 90 held,
        // a chunk of 11 is refused.
        if (out.size() + produced > maxLength) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && remaining == 0) {
            status = Z_BUF_ERROR;  // the stream ends before its end marker
            break;
        }
    }
    inflateEnd(&stream);
    // Each failure above leaves the loop with another status, so partial output is dropped here.
    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool ZipUtils::isGzip(const unsigned char* data, size_t length) {
    return data && length >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

bool ZipUtils::inflateGzip(const unsigned char* data, size_t length, std::vector<unsigned char>& out,
                           size_t maxLength) {
    if (!data || length == 0) {
        out.clear();
        return false;
    }
    if (!inflateStream(data, length, 15 + 32, out, maxLength)) {
        engine::log("ZipUtils: cannot inflate %zu bytes of compressed data", length);
        return false;
    }
    return true;
}

bool ZipUtils::isCompressedContainer(const unsigned char* data, size_t length) {
    return data && length >= kContainerHeader && std::memcmp(data, kContainerMagic, 4) == 0;
}

bool ZipUtils::inflateCompressedContainer(const unsigned char* data, size_t length, std::vector<unsigned char>& out) {
    out.clear();
    if (!isCompressedContainer(data, length)) return false;
    // Widened before shifting, since a byte of 128 or more shifted by 24 would not fit a 32-bit
    // int. Bytes 00 01 00 00 give 65536.
    const size_t expected = (size_t(data[4]) << 24) | (size_t(data[5]) << 16) | (size_t(data[6]) << 8) | data[7];
    // The stored length doubles as the limit: a longer stream fails inside inflateStream(), a
    // shorter one at the size comparison.
    if (expected > kMaxInflatedLength ||
        !inflateStream(data + kContainerHeader, length - kContainerHeader, 15, out, expected) ||
        out.size() != expected) {
        out.clear();
        engine::log("ZipUtils: corrupt compressed texture container (%zu bytes)", length);
        return false;
    }
    return true;
}

bool ZipUtils::makeCompressedContainer(const unsigned char* data, size_t length, std::vector<unsigned char>& out) {
    out.clear();
    if (length > kMaxInflatedLength || (!data && length > 0)) return false;
    // compressBound() is the worst case, so compress2() has room enough; it then overwrites bound
    // with the true size, to which out is cut below.
    uLongf bound = compressBound(static_cast<uLong>(length));
    out.resize(kContainerHeader + bound);
    std::memcpy(out.data(), kContainerMagic, 4);
    out[4] = static_cast<unsigned char>(length >> 24);
    out[5] = static_cast<unsigned char>(length >> 16);
    out[6] = static_cast<unsigned char>(length >> 8);
    out[7] = static_cast<unsigned char>(length);
    if (compress2(out.data() + kContainerHeader, &bound, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) !=
        Z_OK) {
        out.clear();
        return false;
    }
    out.resize(kContainerHeader + bound);
    return true;
}

}  // namespace engine
