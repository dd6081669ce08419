/*
 * Points a label at the bitmap font file in fontPath; a null label is only logged, so callers need
 * not check first.
 */
#include "screens/FontConfigBMFont.h"

#include "core/ZVLog.h"

#include "engine/Label.h"
#include "engine/Vec2.h"

namespace zv {

void FontConfigBMFont::configureLabel(engine::Label* label) const {
    if (!label) {
        ZV_LOG("--- fonts: no label to style with %s", fontPath.c_str());
        return;
    }
    // Size 0: the font's own.
    label->setBMFontFilePath(fontPath, engine::Vec2(0, 0), 0);
}

}  // namespace zv
