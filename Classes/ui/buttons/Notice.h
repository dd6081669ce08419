#pragma once

#include "core/flow/Callback.h"

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

class LabelRichTTF;

// A closable bubble centred on its origin: a picture, a rich text and an
// "X" mark. A touch on the strip around the right edge of the bubble's
// upper half calls the close listener and is swallowed; other touches pass.
class Notice : public engine::Node {
public:
    static Notice* create();
    bool init() override;

    // The content size becomes the picture's; a missing picture keeps the
    // old one, with a log line.
    void setImage(const std::string& file);
    void setText(const std::string& text);
    void setLettersScale(float scale);
    // Moves the text at once.
    void setShadowShift(const engine::Vec2& shift);
    const engine::Vec2& getShadowShift() const { return shadowShift; }
    // Called with this notice.
    void setCloseListener(const Callback& listener) { closeListener = listener; }
    // Lays out the mark and the text box.
    void redraw();

    engine::Sprite* getImage() const { return image; }
    engine::Label* getCloseMark() const { return closeMark; }
    LabelRichTTF* getText() const { return text; }

protected:
    Notice() = default;

private:
    bool isOnCloseStrip(const engine::Vec2& worldPoint) const;

    engine::Vec2 shadowShift;
    engine::Sprite* image = nullptr;
    engine::Label* closeMark = nullptr;
    LabelRichTTF* text = nullptr;
    Callback closeListener;
};

}  // namespace zv
