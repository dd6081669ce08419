#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class FadeIn;
class FadeOut;
class Sprite;
}  // namespace engine

namespace zv {

// A picture that cross-fades to the next one. Two sprites take turns: the
// image shows the current picture, the new image is loaded with the next
// and fades in while the image fades out; then they swap roles. Main
// thread only.
class FadableImage : public engine::Node {
public:
    static FadableImage* create();
    bool init() override;

    // Fade-in and fade-out of a cross-fade (0.1 s until set); the fade-out
    // of hideImage keeps 0.1 s.
    void setFadeDuration(float seconds);
    float getFadeDuration() const { return fadeDuration_; }

    // Loads the picture into the sprite-frame cache under its name and shows it.
    void setImage(const std::string& file);
    void setImageSpriteFrame(const std::string& name);
    void setImageFromImageCache(const std::string& key);
    void setNewImage(const std::string& file);
    void setNewImageSpriteFrame(const std::string& name);
    void setNewImageFromImageCache(const std::string& key);

    void fade();
    void fadeToImage(const std::string& file);
    void fadeToImageSpriteFrame(const std::string& name);
    void fadeToImageFromImageCache(const std::string& key);
    void hideImage();

    engine::Sprite* getImage() const { return image_; }
    engine::Sprite* getNewImage() const { return newImage_; }

    // The image's opacity only.
    void setOpacity(uint8_t opacity) override;
    // Both sprites' anchors; the node's own anchor stays.
    void setAnchorPoint(const engine::Vec2& anchor) override;
    void setNewImageScale(float scale);
    void setNewImageScale(float scaleX, float scaleY);

protected:
    FadableImage() = default;
    ~FadableImage() override;

private:
    void stopSpriteActions();

    engine::Sprite* image_ = nullptr;
    engine::Sprite* newImage_ = nullptr;
    float fadeDuration_ = 0.1f;
    // Templates: every fade runs a copy, so one fade may start while another runs.
    engine::FadeIn* fadeIn_ = nullptr;
    engine::FadeOut* fadeOut_ = nullptr;
    engine::FadeOut* hideFadeOut_ = nullptr;
};

}  // namespace zv
