// A sprite sheet's property list laid over a 128 x 64 texture.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/Plist.h"
#include "engine/textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The static is initialised once, on the first call, and nothing here releases it, so all inputs
// share one texture.
engine::Texture2D* texture() {
    static engine::Texture2D* made = [] {
        auto* t = new engine::Texture2D();
        // Four bytes per RGBA8888 pixel: 128 * 64 * 4 = 32768 bytes, all 0xFF, which is opaque
        // white.
        const std::vector<unsigned char> pixels(128 * 64 * 4, 0xFF);
        t->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), engine::PixelFormat::RGBA8888, 128, 64);
        return t;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value sheet;
    if (!engine::Plist::parse(reinterpret_cast<const char*>(data), size, sheet) ||
        sheet.getType() != engine::Value::Type::MAP)
        return 0;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    (void)cache->addSpriteFramesWithDictionary(sheet.asValueMap(), texture(), "fuzz.plist");
    // The cache outlives this call, so its frames are taken out again; otherwise the outcome for
    // one sheet could depend on the sheets before it.
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
