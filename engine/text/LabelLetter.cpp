/*
 * Builds a single letter in one of two forms and queues its draw command. With a texture, draw()
 * fills a quad from the page rectangle; otherwise it emits a text command using the stored
 * character, font, size and pen. Both forms share one colour calculation, and the presence of a
 * texture alone decides which path runs.
 */
#include "engine/text/LabelLetter.h"

#include "engine/renderer/DrawCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/base/Utf8.h"

namespace engine {
namespace {

// The product is computed as int, so 255 * 255 does not overflow. 255 leaves the other channel
// unchanged, and the division truncates: 128 with 128 gives 64.
uint8_t tint(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

LabelLetter* LabelLetter::createWithText(const std::string& character, const std::string& fontPath, float fontSize,
                                         const Size& inkSize, const Vec2& pen) {
    auto* letter = new (std::nothrow) LabelLetter();
    const bool ok = letter && letter->init();
    // A failed allocation or init leaves ok false, so no field is written through a null pointer.
    if (ok) {
        letter->character_ = character;
        letter->fontPath_ = fontPath;
        letter->fontSize_ = fontSize;
        letter->pen_ = pen;
        letter->setContentSize(inkSize);
    }
    return finishCreate(letter, ok);
}

LabelLetter* LabelLetter::createWithGlyph(const std::string& character, Texture2D* page, const Rect& rect) {
    auto* letter = new (std::nothrow) LabelLetter();
    const bool ok = letter && letter->initWithTexture(page, rect, false);
    if (ok) letter->character_ = character;
    return finishCreate(letter, ok);
}

void LabelLetter::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    const Color3B& shown = getDisplayedColor();
    const Color4B color(tint(textColor_.r, shown.r), tint(textColor_.g, shown.g), tint(textColor_.b, shown.b),
                        tint(textColor_.a, getDisplayedOpacity()));
    if (getTexture()) {
        DrawCommand command;
        fillQuad(command, transform, getTextureRect(), Rect(getOffsetPosition(), getTextureRect().size));
        command.color = color;
        renderer->addCommand(std::move(command));
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.node = this;
    command.globalZOrder = getGlobalZOrder();
    command.transform = transform;
    command.size = getContentSize();
    command.color = color;
    command.text = character_;
    command.fontPath = fontPath_;
    command.fontSize = fontSize_;
    const std::u32string code = Utf8::decode(character_);
    // Only the first code point is drawn as a glyph; an empty character sends a command with no
    // glyphs.
    if (!code.empty()) command.glyphs.push_back(TextGlyph{code[0], pen_});
    renderer->addCommand(std::move(command));
}

}  // namespace engine
