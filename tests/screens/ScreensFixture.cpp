/*
 * Tells whether a node is a sprite whose texture key ends in a given picture name; null or another
 * kind of node gives false.
 */
#include "ScreensFixture.h"

#include "engine/scene/Sprite.h"

namespace screens_testing {

bool ScreensFixture::shows(const engine::Node* node, const std::string& picture) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite) return false;
    const std::string& key = sprite->getTextureKey();
    // The name must start the key or follow a slash: "a/logo.png" matches "logo.png",
    // "biglogo.png" does not.
    return key.size() >= picture.size() && key.compare(key.size() - picture.size(), picture.size(), picture) == 0 &&
           (key.size() == picture.size() || key[key.size() - picture.size() - 1] == '/');
}

}  // namespace screens_testing
