#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

namespace ui {

// Loads a widget's picture into one of its sprites: a file through the
// texture cache, or a cached sprite frame with PLIST. False with a log line
// naming `owner` when the picture cannot be had; the sprite is unchanged.
bool loadWidgetPicture(Sprite* renderer, const std::string& name, TextureResType texType, const char* owner);

// Scales a picture so that it fills `size`, centred in it; a picture
// without size keeps scale 1.
void fitWidgetPicture(Sprite* renderer, const Size& size);

}  // namespace ui
}  // namespace engine
