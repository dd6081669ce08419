/*
 * Draws a picture cut into as many as nine parts, so that it can fill a node of another size while
 * its borders keep theirs. getSlices() works the parts out from the cap insets, the texture
 * rectangle and the content size, and draw() turns each into one quad command. The setters that
 * change the picture raise adopting_ around the base call and finish in adoptPicture(). That count
 * lets setContentSize() tell a size chosen by the caller, which outlives a change of picture, from
 * one the picture brings.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/renderer/DrawCommand.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>

namespace engine {
namespace {

// Sizes of the three parts of one axis in the node: the caps keep their
// size unless the whole is smaller than both, then they share it.
void splitAxis(float whole, float lowCap, float highCap, float out[3]) {
    const float caps = lowCap + highCap;
    if (caps > whole && caps > 0) {
        // The caps share the space in proportion: a whole of 30 with caps of 20 and 40 gives 10
        // and 20, and no middle. The test for caps above 0 keeps a negative whole with no caps
        // away from a division by zero.
        out[0] = whole * lowCap / caps;
        out[2] = whole * highCap / caps;
        out[1] = 0;
    } else {
        out[0] = lowCap;
        out[2] = highCap;
        out[1] = whole - caps;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return finishCreate(sprite, sprite && sprite->initWithFile(filename));
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return finishCreate(sprite, sprite && sprite->initWithFile(filename, rect, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    // The empty rectangle makes initWithFile() take the whole picture.
    return finishCreate(sprite, sprite && sprite->initWithFile(filename, Rect(), capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrameName(frameName, capInsets));
}

bool Scale9Sprite::init() {
    if (!Sprite::init()) return false;
    // Cleared after the base init, so that a size set through the setContentSize() override during
    // it does not count as the caller's choice. The other init methods do the same.
    preferredSizeSet_ = false;
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename) { return initWithFile(filename, Rect(), Rect()); }

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    const bool whole = rect.size.width <= 0 || rect.size.height <= 0;
    if (!(whole ? Sprite::initWithFile(filename) : Sprite::initWithFile(filename, rect))) return false;
    capInsets_ = capInsets;
    preferredSizeSet_ = false;
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Sprite::initWithSpriteFrame(frame)) return false;
    capInsets_ = capInsets;
    preferredSizeSet_ = false;
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    if (!Sprite::initWithSpriteFrameName(frameName)) return false;
    capInsets_ = capInsets;
    preferredSizeSet_ = false;
    return true;
}

// Second half of a picture change: undoes the caller's ++adopting_ and puts a chosen size back. A
// sprite set to 200 x 80 stays that size when a 64 x 64 frame arrives; without a chosen size,
// whatever the base call set stays.
void Scale9Sprite::adoptPicture(const Size& preferred) {
    --adopting_;
    if (preferredSizeSet_) Node::setContentSize(preferred);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Handled apart because the frame is dereferenced below for its original size.
    if (!frame) {
        Sprite::setSpriteFrame(frame);
        return;
    }
    const Size preferred = getContentSize();
    // A count rather than a flag, so these setters can nest: should the base call reach another of
    // them, its adoptPicture() takes the count from 2 to 1 and the outer change still counts as
    // adopting.
    ++adopting_;
    Sprite::setSpriteFrame(frame);
    originalSize_ = frame->getOriginalSize();
    adoptPicture(preferred);
}

void Scale9Sprite::setTexture(const std::string& filename) {
    const Size preferred = getContentSize();
    ++adopting_;
    Sprite::setTexture(filename);
    adoptPicture(preferred);
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    const Size preferred = getContentSize();
    ++adopting_;
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    originalSize_ = untrimmedSize;
    adoptPicture(preferred);
}

void Scale9Sprite::setContentSize(const Size& size) {
    if (adopting_ == 0) preferredSizeSet_ = true;
    Node::setContentSize(size);
}

Rect Scale9Sprite::getCapInsets() const {
    // One positive value is enough for the insets to be used as given. Otherwise the picture is
    // cut in thirds: an original size of 90 x 60 gives a middle of 30 x 20 at (30, 20).
    if (capInsets_.size.width > 0 || capInsets_.size.height > 0 || capInsets_.origin.x > 0 || capInsets_.origin.y > 0)
        return capInsets_;
    const Size& size = originalSize_;
    return Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
}

// Takes effect at the next draw, since the slices are worked out anew each time. An all-zero
// rectangle brings the thirds back.
void Scale9Sprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

float Scale9Sprite::getInsetLeft() const { return getCapInsets().origin.x; }

float Scale9Sprite::getInsetTop() const { return getCapInsets().origin.y; }

float Scale9Sprite::getInsetRight() const {
    const Rect insets = getCapInsets();
    // The right cap is not stored but is what the left cap and the middle leave: 90 - 20 - 50 =
    // 20.
    return originalSize_.width - insets.origin.x - insets.size.width;
}

float Scale9Sprite::getInsetBottom() const {
    const Rect insets = getCapInsets();
    return originalSize_.height - insets.origin.y - insets.size.height;
}

void Scale9Sprite::setInsetLeft(float value) {
    // Read before capInsets_ changes, because it is derived from it. The right cap is kept and the
    // middle takes up the difference: at width 90 cut in thirds, a left of 10 leaves a middle of
    // 90 - 10 - 30 = 50.
    const float right = getInsetRight();
    const Rect insets = getCapInsets();
    capInsets_ = Rect(value, insets.origin.y, originalSize_.width - value - right, insets.size.height);
}

void Scale9Sprite::setInsetTop(float value) {
    const float bottom = getInsetBottom();
    const Rect insets = getCapInsets();
    capInsets_ = Rect(insets.origin.x, value, insets.size.width, originalSize_.height - value - bottom);
}

void Scale9Sprite::setInsetRight(float value) {
    const Rect insets = getCapInsets();
    // The left cap stays and only the middle's width changes, which moves the right edge: at width
    // 90 with a left of 30, a right of 10 makes the middle 50.
    capInsets_ = Rect(insets.origin.x, insets.origin.y, originalSize_.width - insets.origin.x - value,
                      insets.size.height);
}

void Scale9Sprite::setInsetBottom(float value) {
    const Rect insets = getCapInsets();
    capInsets_ = Rect(insets.origin.x, insets.origin.y, insets.size.width,
                      originalSize_.height - insets.origin.y - value);
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::getSlices() const {
    std::vector<Slice> slices;
    if (!getTexture()) return slices;
    const Rect& rect = getTextureRect();
    const Size& size = getContentSize();
    // The whole rectangle is stretched over the content and the insets play no part.
    if (renderingType_ == RenderingType::SIMPLE) {
        slices.push_back(Slice{rect, Rect(Vec2(), size)});
        return slices;
    }
    const Rect insets = getCapInsets();
    // Caps measured in the picture, kept inside its rectangle.
    const float left = std::clamp(insets.origin.x, 0.0f, rect.size.width);
    // Limited to what the left cap has left over, so the middle width below cannot go negative. In
    // a rectangle 40 wide, insets starting at 50 give a left of 40, a right of 0 and a middle of
    // 0.
    const float right = std::clamp(rect.size.width - insets.origin.x - insets.size.width, 0.0f, rect.size.width - left);
    const float top = std::clamp(insets.origin.y, 0.0f, rect.size.height);
    const float bottom =
        std::clamp(rect.size.height - insets.origin.y - insets.size.height, 0.0f, rect.size.height - top);
    const float texX[3] = {left, rect.size.width - left - right, right};
    const float texY[3] = {top, rect.size.height - top - bottom, bottom};  // from the top
    float areaX[3];
    float areaY[3];  // from the bottom: bottom cap, middle, top cap
    splitAxis(size.width, left, right, areaX);
    // Bottom goes in first because the node's Y runs upwards, while texture rows are counted from
    // the top.
    splitAxis(size.height, bottom, top, areaY);
    float texTop = rect.origin.y;
    for (int row = 0; row < 3; ++row) {  // texture rows from the top
        // The top texture row lands in the highest area row. With a height of 100, a bottom cap of
        // 10 and a top cap of 20, areaY is 10, 70, 20 and row 0 starts at 80.
        const int areaRow = 2 - row;
        float areaBottom = 0;
        for (int k = 0; k < areaRow; ++k) areaBottom += areaY[k];
        float texLeft = rect.origin.x;
        float areaLeft = 0;
        for (int column = 0; column < 3; ++column) {
            // Width and height stay those of the unturned picture; for a turned frame only the
            // origin moves. In a turned 60 x 30 rectangle at (100, 200), the 10 x 10 part at the
            // top left starts at (100 + 30 - 0 - 10, 200 + 0), which is (120, 200).
            Rect texels(texLeft, texTop, texX[column], texY[row]);
            // A frame stored turned: the same part of the picture, found in
            // the texture the way the whole frame is.
            if (isTextureRectRotated())
                texels.origin = Vec2(rect.origin.x + rect.size.height - (texTop - rect.origin.y) - texY[row],
                                     rect.origin.y + (texLeft - rect.origin.x));
            const Rect area(areaLeft, areaBottom, areaX[column], areaY[areaRow]);
            // A part with no texels or no area, such as a cap of 0 or a squeezed-out middle, is
            // left out, so there may be fewer than nine slices. The offsets below advance all the
            // same.
            if (texels.size.width > 0 && texels.size.height > 0 && area.size.width > 0 && area.size.height > 0)
                slices.push_back(Slice{texels, area});
            texLeft += texX[column];
            areaLeft += areaX[column];
        }
        texTop += texY[row];
    }
    return slices;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !getTexture()) return;
    for (const Slice& slice : getSlices()) {
        DrawCommand command;
        fillQuad(command, transform, slice.texels, slice.area);
        // Grey texels, not only a grey tint: a white-tinted picture turns grey too.
        command.grey = state_ == State::GRAY;
        renderer->addCommand(std::move(command));
    }
}

}  // namespace engine
