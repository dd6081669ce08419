#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace zv {

class ImageButton;

// An image button with an icon placed by a shift relative to the button's
// size, counted from its centre: the power-up buttons. It makes no sound.
class BookmarkButton : public engine::Node {
public:
    using TouchCallback = std::function<void(engine::Ref*)>;

    // "powerup-button.png", the icon shifted by (-0.04, 0.04).
    static BookmarkButton* create();
    static BookmarkButton* create(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // Applies to the next setImage only.
    void setShadowShift(const engine::Vec2& shift) { shadowShift = shift; }
    const engine::Vec2& getShadowShift() const { return shadowShift; }
    void setImage(const std::string& file);
    void setImageScale(float scale);
    // Mirrors the button, not the icon.
    void setFlippedHorizontally(bool flipped);
    // Each called with this button.
    void setTouchUpCallback(TouchCallback callback) { touchUp = std::move(callback); }
    void setTouchDownCallback(TouchCallback callback) { touchDown = std::move(callback); }
    void setEnabled(bool enabled);

    ImageButton* getImageButton() const { return imageButton; }
    engine::Sprite* getIcon() const { return icon; }

protected:
    BookmarkButton() = default;
    bool initWithImages(const std::string& normal, const std::string& pressed, const std::string& disabled);

private:
    engine::Vec2 shadowShift;
    ImageButton* imageButton = nullptr;
    engine::Sprite* icon = nullptr;
    TouchCallback touchDown;
    TouchCallback touchUp;
};

}  // namespace zv
