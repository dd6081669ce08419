/*
 * Puts a bitmap font file on a label; a null label is logged with the font path and otherwise
 * ignored.
 */
#include "core/fonts/FontConfigBMFont.h"

#include "core/log/ZVLog.h"

#include "engine/text/Label.h"
#include "engine/base/Vec2.h"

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
