/*
 * Puts a picture into a widget's sprite in two separate steps, of which the fit must follow the
 * load, because it reads the content size the sprite has at that moment.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace ui {

bool loadWidgetPicture(Sprite* renderer, const std::string& name, TextureResType texType, const char* owner) {
    if (texType == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            log("%s: no sprite frame named %s", owner, name.c_str());
            return false;
        }
        renderer->setSpriteFrame(frame);
    } else {
        // The file is tried in the cache before the sprite is touched, so a failed load leaves the
        // old picture in place.
        if (!TextureCache::getInstance()->addImage(name)) {
            log("%s: no picture %s", owner, name.c_str());
            return false;
        }
        renderer->setTexture(name);
    }
    return true;
}

void fitWidgetPicture(Sprite* renderer, const Size& size) {
    const Size& own = renderer->getContentSize();
    // The axes are scaled apart, so proportions are not kept: a 50 x 20 picture in a 100 x 100
    // widget gets scales 2 and 5.
    renderer->setScaleX(own.width > 0 ? size.width / own.width : 1.0f);
    renderer->setScaleY(own.height > 0 ? size.height / own.height : 1.0f);
    renderer->setPosition(Vec2(size.width / 2, size.height / 2));
}

}  // namespace ui
}  // namespace engine
