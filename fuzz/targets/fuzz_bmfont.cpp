// A bitmap-font description (.fnt text).
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/text/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::BMFontConfiguration* font = engine::BMFontConfiguration::createWithContent(text, "fonts/fuzz.fnt")) {
        (void)font->getAtlasName();
        // Two ASCII letters and one character beyond ASCII, since a font may lack any of them.
        for (char32_t c : {U'A', U'a', U'\u00e9'}) (void)font->getCharacter(c);
        (void)font->getKerning(U'A', U'V');
    }
    // Runs after a failed parse too, so that autoreleased objects do not pile up over the many
    // inputs of one process.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
