#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

namespace zv {

class AvatarFrame;

// One panel of the opponent wheel: the panel picture with an avatar frame
// on it. It stays out of the scene; its segment shows the picture that
// renderToTexture() draws of it, blurred sideways, so a frame of a spin
// never redraws the panel itself.
class WheelSelectSegmentWidget : public engine::Node {
public:
    static WheelSelectSegmentWidget* create();
    bool init() override;

    // Draws the panel off-screen, then that picture through the motion blur
    // of `blurWidth` texels into the texture returned: the same texture
    // object every time.
    engine::Texture2D* renderToTexture(float blurWidth);
    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    // The avatar frame's position in world space.
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    // An empty, transparent frame.
    void clear();

    // Off-screen renders since creation, and the blur of the last one.
    int getRenderCount() const { return renderCount; }
    float getLastBlurWidth() const { return lastBlurWidth; }
    engine::Sprite* getBlurSprite() const { return blurSprite.get(); }

protected:
    WheelSelectSegmentWidget() = default;

private:
    engine::Sprite* panel = nullptr;
    AvatarFrame* avatarFrame = nullptr;
    engine::RefPtr<engine::RenderTexture> panelTexture;
    engine::RefPtr<engine::Sprite> blurSprite;
    engine::RefPtr<engine::RenderTexture> blurTexture;
    int renderCount = 0;
    float lastBlurWidth = 0;
};

}  // namespace zv
