#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

// One character of a label, made when the label's letters are asked for:
// a sprite whose content is the character's ink box, so that its position,
// scale, colour and visibility can be changed one by one. A bitmap-font
// letter shows its glyph's piece of the font page; a TrueType letter draws
// its character as text. Either is tinted by the label's text colour and by
// its own displayed colour (the label passes its colour and opacity down).
class LabelLetter : public Sprite {
public:
    // A TrueType letter; `character` is UTF-8, `pen` its pen on the
    // baseline in the letter's space.
    static LabelLetter* createWithText(const std::string& character, const std::string& fontPath, float fontSize,
                                       const Size& inkSize, const Vec2& pen = Vec2());
    // A bitmap-font letter: a rectangle of the page texture.
    static LabelLetter* createWithGlyph(const std::string& character, Texture2D* page, const Rect& rect);

    const std::string& getCharacter() const { return character_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LabelLetter() = default;

private:
    std::string character_;
    std::string fontPath_;
    float fontSize_ = 0;
    Vec2 pen_;
    Color4B textColor_;
};

}  // namespace engine
