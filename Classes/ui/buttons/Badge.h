#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

// An image with a text label over it, the image shifted against the text:
// power-up counts and product texts of the shop.
class Badge : public engine::Node {
public:
    static Badge* create();
    bool init() override;

    // The content size follows the image's scaled size. A missing picture
    // keeps the old one, with a log line.
    void setImage(const std::string& file);
    void setImageScale(float scale);
    void setText(const std::string& text);
    void setTextScale(float scale);
    // Moves the image at once.
    void setShadowShift(const engine::Vec2& shift);
    const engine::Vec2& getShadowShift() const { return shadowShift; }

    engine::Sprite* getImage() const { return image; }
    engine::Label* getText() const { return text; }

protected:
    Badge() = default;

private:
    void fitContentSize();

    engine::Vec2 shadowShift;
    engine::Sprite* image = nullptr;
    engine::Label* text = nullptr;
};

}  // namespace zv
