#pragma once

#include "support/EngineFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

#include <string>

namespace screens_testing {

// A fresh engine with the search paths the launch gives the largest device
// type, so the screens find their generated pictures.
class ScreensFixture : public testing_support::EngineFixture {
protected:
    explicit ScreensFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : EngineFixture(visibleSize) {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/matching-screen", d + "/common-images", d + "/home-screen",
             d + "/question-screen", d + "/settings-screen", d + "/powerups", d + "/powerup-screen"});
    }

    // Whether the texture a sprite shows came from the named picture.
    static bool shows(const engine::Node* node, const std::string& picture) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        if (!sprite) return false;
        const std::string& key = sprite->getTextureKey();
        return key.size() >= picture.size() &&
               key.compare(key.size() - picture.size(), picture.size(), picture) == 0 &&
               (key.size() == picture.size() || key[key.size() - picture.size() - 1] == '/');
    }
};

}  // namespace screens_testing
