/*
 * Records what nodes draw between a begin and an end into a texture, and shows that texture
 * through a flipped child sprite. Both begins go through start(), which hands the texture to the
 * renderer and keeps the renderer's pointer; that pointer being set is what marks the object as
 * begun. end() clears it, takes the recorded commands back and adds them to the kept list, so each
 * begin needs its own end.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

#include <new>

namespace engine {

RenderTexture::~RenderTexture() {
    // Ended before the release below, while this object still holds the texture the renderer was
    // given as its target.
    if (renderer_) {
        log("RenderTexture: destroyed while begun; ended");
        end();
    }
    if (texture_) texture_->release();
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new (std::nothrow) RenderTexture();
    return finishCreate(texture, texture && texture->initWithWidthAndHeight(width, height));
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
        log("RenderTexture: a size of %d x %d is refused (1 to %d points a side)", width, height, kMaxSize);
        return false;
    }
    if (!Node::init()) return false;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return false;
    const std::vector<unsigned char> transparent(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (!texture->initWithData(transparent.data(), static_cast<ssize_t>(transparent.size()), PixelFormat::RGBA8888,
                               width, height, true)) {
        texture->release();
        log("RenderTexture: no texture of %d x %d", width, height);
        return false;
    }
    // From here the destructor releases the texture, so the later failure return needs no release
    // of its own.
    texture_ = texture;
    width_ = width;
    height_ = height;
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(Vec2(static_cast<float>(width) / 2, static_cast<float>(height) / 2));
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() { start(false, Color4F(0, 0, 0, 0)); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) { start(true, Color4F(r, g, b, a)); }

void RenderTexture::start(bool clear, const Color4F& color) {
    // The first begin stays in force with its clear mode and colour, and a single end() closes it.
    if (renderer_) {
        log("RenderTexture: begin while already begun; ignored");
        return;
    }
    renderer_ = Director::getInstance()->getRenderer();
    clearing_ = clear;
    if (clear) clearColor_ = color;
    renderer_->beginRenderTarget(texture_, clear, color);
}

void RenderTexture::end() {
    if (!renderer_) {
        log("RenderTexture: end without begin; ignored");
        return;
    }
    Renderer* renderer = renderer_;
    // Reset before the renderer check, so that both ways out leave the object ready for a new
    // begin.
    renderer_ = nullptr;
    if (renderer != Director::getInstance()->getRenderer()) {
        log("RenderTexture: the renderer changed while begun; the drawing is dropped");
        return;
    }
    std::vector<DrawCommand> commands = renderer->endRenderTarget();
    // The old commands go only now, so getDrawnCommands() still lists the former picture while
    // begun. With 3 commands kept and 2 new ones, the list holds 5 after begin() and 2 after
    // beginWithClear().
    if (clearing_) drawn_.clear();
    drawn_.insert(drawn_.end(), std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
    ++renderCount_;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

std::string RenderTexture::getDescription() const {
    return format("<RenderTexture | tag %d, %d x %d>", getTag(), width_, height_);
}

}  // namespace engine
