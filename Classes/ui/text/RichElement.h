#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Ref.h"

#include <cstdint>

namespace zv {

// One piece of a rich text: its kind, a tag for its owner, and the colour
// and opacity its renderer takes.
class RichElement : public engine::Ref {
public:
    enum class Type { TEXT = 0, TEXT_BMFONT = 1, IMAGE = 2, CUSTOM = 3 };

    bool init(int tag, const engine::Color3B& color, uint8_t opacity);

    Type getType() const { return type; }
    int getTag() const { return tag; }
    const engine::Color3B& getColor() const { return color; }
    uint8_t getOpacity() const { return opacity; }

protected:
    explicit RichElement(Type type) : type(type) {}

private:
    Type type;
    int tag = 0;
    engine::Color3B color = engine::Color3B::white();
    uint8_t opacity = 255;
};

}  // namespace zv
