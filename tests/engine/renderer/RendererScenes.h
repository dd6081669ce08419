/*
 * Each builder fills a scene with nodes at fixed places, and allScenes() hands the builders out
 * under names so that a test can loop over them. The builders share helpers that place a coloured
 * layer, a sprite or a label, and they make new nodes on every call, so building twice gives two
 * separate trees. RedrawnTarget has a drawing step of its own: it fills a texture during its
 * visit, before the frame uses it. sameFrame() judges two finished frames.
 */
#pragma once

// Scenes that use every drawing feature of the software renderer, for the
// tests that compare ways of drawing them.

#include "renderer/PixelChecks.h"

#include "engine/base/Ref.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scroll/ScrollView.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace renderer_scenes {

// The first pixel where two frames differ, or success.
inline ::testing::AssertionResult sameFrame(const engine::FrameBuffer& actual, const engine::FrameBuffer& expected) {
    // The sizes are compared first because the loops below run over the size of actual alone and
    // read expected at the same places.
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << " instead of "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                const engine::Color4B a = actual.pixel(x, y), e = expected.pixel(x, y);
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(a.r) << "," << int(a.g) << "," << int(a.b)
                       << "," << int(a.a) << ") instead of (" << int(e.r) << "," << int(e.g) << "," << int(e.b) << ","
                       << int(e.a) << ")";
            }
    return ::testing::AssertionSuccess();
}

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// A node that draws its own render texture again in every visit, before
// the frame shows it.
class RedrawnTarget : public engine::Node {
public:
    // The target becomes a child, so the base visit reaches it like any other node. target_ itself
    // is a plain pointer without a reference of its own and relies on the target staying a child.
    static RedrawnTarget* create(int width, int height) {
        auto* node = new RedrawnTarget();
        node->target_ = engine::RenderTexture::create(width, height);
        node->addChild(node->target_);
        node->autorelease();
        return node;
    }
    engine::RenderTexture* target() const { return target_; }
    engine::Color4B paint = engine::Color4B(200, 40, 90, 255);
    // Off: drawn again only when the paint changed.
    bool everyVisit = true;

    // Redraws first and then visits the children, so the frame shows what this visit painted. With
    // everyVisit off, the first visit still redraws because drawn_ is empty, and later ones do so
    // only when paint differs; the emptiness test has to stand before the dereference.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override {
        if (everyVisit || !drawn_ || *drawn_ != paint) redraw();
        engine::Node::visit(renderer, parentTransform, parentFlags);
    }

private:
    // What is visited between beginWithClear() and end() goes into the texture, so the two calls
    // must stay paired. The layer and the sprite are made anew each time and visited by hand
    // without a parent, so they are not part of the scene's tree.
    void redraw() {
        drawn_ = paint;
        target_->beginWithClear(0, 0, 0.3f, 1);
        engine::LayerColor* inside = engine::LayerColor::create(paint, 6, 5);
        inside->setPosition(engine::Vec2(2, 3));
        inside->visit();
        engine::Sprite* turned = engine::Sprite::createWithTexture(pixel_checks::makeTexture(4, 4));
        turned->setRotation(20);
        turned->setPosition(engine::Vec2(10, 7));
        turned->visit();
        target_->end();
    }

    engine::RenderTexture* target_ = nullptr;
    std::optional<engine::Color4B> drawn_;
};

inline engine::LayerColor* layer(const engine::Color4B& color, float x, float y, float width, float height) {
    engine::LayerColor* node = engine::LayerColor::create(color, width, height);
    node->setPosition(engine::Vec2(x, y));
    return node;
}

// The width and height count texels; the size on screen comes from the scale a caller sets, so 5
// by 4 at scale 3.1 covers 15.5 by 12.4.
inline engine::Sprite* picture(int width, int height, float x, float y) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(pixel_checks::makeTexture(width, height));
    sprite->setPosition(engine::Vec2(x, y));
    return sprite;
}

inline void turnedAndFlipped(engine::Scene* scene) {
    scene->addChild(layer(engine::Color4B(30, 60, 90, 255), 0, 0, kWidth, kHeight));
    const struct {
        float rotation;
        bool flipX, flipY;
        float scale;
        uint8_t opacity;
    } sprites[] = {{0, false, false, 1, 255}, {33, false, false, 1.5f, 255}, {0, true, false, 2.3f, 200},
                   {-71, false, true, 0.7f, 128}, {180, true, true, 3.1f, 255}, {12.5f, true, false, 1, 90}};
    float x = 10;
    for (const auto& s : sprites) {
        engine::Sprite* sprite = picture(5, 4, x, 20 + x / 3);
        sprite->setRotation(s.rotation);
        sprite->setFlippedX(s.flipX);
        sprite->setFlippedY(s.flipY);
        sprite->setScale(s.scale);
        sprite->setOpacity(s.opacity);
        scene->addChild(sprite);
        x += 14;
    }
    engine::Sprite* wide = picture(3, 3, 48, 55);
    wide->setScale(17, 5);
    // These factors read the destination's alpha and the source's colour, so the result depends on
    // what is already in the frame, and this sprite is added after the others.
    wide->setBlendFunc(engine::BlendFunc{engine::BlendFunc::kDstAlpha, engine::BlendFunc::kOneMinusSrcColor});
    scene->addChild(wide);
}

// Three clips inside each other. A pixel of the innermost sprite shows only inside the 60 by 50
// layer, outside the octagon and where the scaled picture's alpha passes 0.5.
inline void clips(engine::Scene* scene) {
    scene->addChild(layer(engine::Color4B(10, 10, 10, 255), 0, 0, kWidth, kHeight));
    engine::ClippingNode* outer = engine::ClippingNode::create(layer(engine::Color4B(255, 255, 255, 255), 5, 5, 60, 50));
    outer->addChild(layer(engine::Color4B(0, 0, 255, 255), 0, 0, kWidth, kHeight));
    engine::DrawNode* round = engine::DrawNode::create();
    // The corners lie about 10 from (35, 30), so the hole spans x 25 to 45 and y 20 to 40, well
    // inside outer's shape.
    const engine::Vec2 octagon[] = {{45, 30}, {42, 37}, {35, 40}, {28, 37}, {25, 30}, {28, 23}, {35, 20}, {42, 23}};
    round->drawPolygon(octagon, 8, engine::Color4F(1, 1, 1, 1), 0, engine::Color4F());
    engine::ClippingNode* inner = engine::ClippingNode::create(round);
    inner->setInverted(true);
    inner->addChild(layer(engine::Color4B(0, 255, 0, 255), 0, 0, kWidth, kHeight));
    engine::Sprite* shaped = picture(6, 6, 40, 30);
    shaped->setScale(4);
    engine::ClippingNode* nested = engine::ClippingNode::create(shaped);
    nested->setAlphaThreshold(0.5f);
    engine::Sprite* turned = picture(4, 4, 40, 30);
    turned->setRotation(40);
    turned->setScale(6);
    nested->addChild(turned);
    inner->addChild(nested);
    outer->addChild(inner);
    scene->addChild(outer);
    // Spans x 60 to 90, across the outer clip's right edge at 65, and is no child of it: it comes
    // out whole only if the clip has ended by then.
    scene->addChild(layer(engine::Color4B(255, 0, 0, 160), 60, 10, 30, 12));
}

// With both containers at (0, 0), outer covers x 3 to 53 and y 4 to 54, and inner, placed relative
// to it, x 23 to 68 and y 21 to 66. What inner holds may show only where the two overlap, x 23 to
// 53 and y 21 to 54.
inline void scissors(engine::Scene* scene) {
    auto view = [](const engine::Vec2& position, float side) {
        engine::Layer* container = engine::Layer::create();
        engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(side, side), container);
        scroll->setPosition(position);
        container->setPosition(engine::Vec2(0, 0));
        return scroll;
    };
    engine::ScrollView* outer = view(engine::Vec2(3, 4), 50);
    engine::ScrollView* inner = view(engine::Vec2(20, 17), 45);
    inner->addChild(layer(engine::Color4B(0, 0, 255, 255), -100, -100, 300, 300));
    engine::Sprite* big = picture(4, 4, 30, 30);
    big->setScale(20);
    big->setRotation(15);
    inner->addChild(big);
    outer->addChild(inner);
    // Added after inner, so outer's own rectangle has to be back in force: the strip lies at y 6
    // to 15, below inner, and is cut at x 3 and 53.
    outer->addChild(layer(engine::Color4B(0, 255, 0, 255), -100, 2, 300, 9));
    scene->addChild(outer);
    // Starts at x 70, right of both views, so it would vanish if a scissor were left on.
    scene->addChild(layer(engine::Color4B(255, 0, 0, 255), 70, 2, 12, 50));
}

inline void renderTargets(engine::Scene* scene) {
    RedrawnTarget* drawn = RedrawnTarget::create(16, 12);
    drawn->setPosition(engine::Vec2(30, 30));
    drawn->setScale(2.5f);
    scene->addChild(drawn);
    // Shows the same texture a second time. It is added after drawn, so the texture has been
    // redrawn in this frame before this sprite is visited.
    engine::Sprite* plain = engine::Sprite::createWithTexture(drawn->target()->getSprite()->getTexture());
    plain->setPosition(engine::Vec2(75, 15));
    plain->setRotation(-25);
    scene->addChild(plain);
}

// The stage shows the texture coordinate as red and green, blue from a
// uniform, and discards the left tenth. A new (autoreleased) program each
// call: nothing outlives the test.
inline engine::ShaderProgram* stripesProgram() {
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(
        "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nvarying mediump vec2 v_texCoord;\n"
        "void main() { gl_Position = u_projection * a_position; v_texCoord = a_texCoord; }\n",
        "precision mediump float;\nvarying vec2 v_texCoord;\nuniform float blue;\n"
        "void main() { gl_FragColor = vec4(v_texCoord, blue, 1.0); }\n");
    if (program)
        program->setFragmentStage([](const engine::FragmentInput& in) -> std::optional<engine::Color4F> {
            // On an unturned sprite 24 pixels wide the first column centres lie at about 0.021,
            // 0.063 and 0.104, so two columns are dropped.
            if (in.texCoord.x < 0.1f) return std::nullopt;
            const engine::Color4F texel = in.sample(in.texCoord);
            return engine::Color4F(in.texCoord.x, in.texCoord.y, in.uniformFloat("blue"), texel.a);
        });
    return program;
}

inline void fragmentStages(engine::Scene* scene) {
    scene->addChild(layer(engine::Color4B(90, 90, 0, 255), 0, 0, kWidth, kHeight));
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = picture(8, 8, 20.0f + 28 * i, 36);
        sprite->setScale(3);
        sprite->setRotation(i * 35.0f);
        sprite->setShaderProgram(stripesProgram());
        // The value goes to the sprite's program state, so it is set after the program; the three
        // sprites get 0, 0.3 and 0.6.
        sprite->getProgramState()->setUniformFloat("blue", 0.3f * i);
        scene->addChild(sprite);
    }
}

inline engine::Label* text(const std::string& words, float size, float x, float y) {
    engine::Label* label = engine::Label::createWithTTF(words, engine::FontFreeType::kDefaultFontPath, size);
    label->setPosition(engine::Vec2(x, y));
    return label;
}

inline void texts(engine::Scene* scene) {
    scene->addChild(layer(engine::Color4B(200, 200, 220, 255), 0, 0, kWidth, kHeight));
    engine::Label* outlined = text("Quiz time", 15, 45, 58);
    outlined->enableOutline(engine::Color4B(120, 0, 0, 255), 2);
    scene->addChild(outlined);
    engine::Label* shadowed = text("Score 42", 13, 40, 38);
    shadowed->enableShadow(engine::Color4B(0, 0, 0, 180), engine::Size(2, -2));
    shadowed->setTextColor(engine::Color4B(255, 220, 0, 255));
    scene->addChild(shadowed);
    engine::Label* turned = text("Round", 14, 50, 16);
    turned->setRotation(-20);
    turned->enableOutline(engine::Color4B(0, 0, 90, 255), 1);
    turned->enableShadow();
    scene->addChild(turned);
    engine::Label* mirrored = text("ok", 12, 12, 12);
    // The negative sign mirrors the label left to right, and 1.5 widens it by half.
    mirrored->setScaleX(-1.5f);
    scene->addChild(mirrored);
}

inline void shapes(engine::Scene* scene) {
    engine::DrawNode* draw = engine::DrawNode::create();
    const engine::Vec2 star[] = {{10, 10}, {40, 5}, {55, 30}, {30, 50}, {8, 35}};
    draw->drawPolygon(star, 5, engine::Color4F(0.2f, 0.8f, 0.4f, 0.7f), 3, engine::Color4F(1, 1, 0, 1));
    draw->drawSegment(engine::Vec2(50, 60), engine::Vec2(90, 20), 4, engine::Color4F(1, 0, 1, 0.8f));
    scene->addChild(draw);
    engine::Scale9Sprite* slices =
        engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(
            pixel_checks::makeTexture(6, 6), engine::Rect(0, 0, 6, 6)));
    if (slices) {
        // The insets cut the 6 by 6 picture into nine cells of 2 by 2. At 30 by 14 the corners
        // keep their size and the middle cell stretches to 26 by 10.
        slices->setCapInsets(engine::Rect(2, 2, 2, 2));
        slices->setPreferredSize(engine::Size(30, 14));
        slices->setPosition(engine::Vec2(70, 55));
        scene->addChild(slices);
    }
}

struct SceneCase {
    const char* name;
    std::function<void(engine::Scene*)> build;
};

inline std::vector<SceneCase> allScenes() {
    return {{"turned_and_flipped_quads", turnedAndFlipped}, {"clips_nested_and_inverted", clips},
            {"scissors", scissors},
            {"render_targets_in_the_frame", renderTargets},
            {"fragment_stages", fragmentStages},
            {"text_with_outline_and_shadow", texts},
            {"shapes_and_nine_slices", shapes}};
}

}  // namespace renderer_scenes
