/*
 * Gives UI tests an engine whose search paths reach the device's picture folders, and a check of
 * which named frame a sprite shows.
 */
#pragma once

#include "support/EngineFixture.h"

#include "engine/storage/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>

namespace ui_test {

// A fresh engine that finds the generated pictures of the largest device.
class UiFixture : public testing_support::EngineFixture {
protected:
    UiFixture() {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
    }

    // A null sprite counts as not showing the frame, so the result of a failed cast can be passed
    // in.
    static bool showsFrame(const engine::Sprite* sprite, const std::string& name) {
        return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
};

}  // namespace ui_test
