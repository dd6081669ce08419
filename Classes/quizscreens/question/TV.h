#pragma once

#include "api/ImagesProtector.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

class FadableImage;
class LabelRichTTF;

// The framed television of the question and win/lose screens: a picture
// stretched to fill its screen, cross-fading from one to the next, and a
// text written over it. Drawn from the bottom: shadow, empty screen,
// picture, text, frame. Picture names are keys of the texture cache; a
// name the cache lacks fades the shown picture out. Main thread only.
class TV : public engine::Node {
public:
    // The background of questions written on the screen.
    static constexpr const char* kTextBackground = "text-in-tv-bg.jpg";

    static TV* create();
    bool init() override;
    // The frame, the empty screen, the text, the picture and the node.
    void setOpacity(uint8_t opacity) override;

    // Shown at once.
    void setImage(const std::string& name);
    const std::string& getImage() const { return imageName; }
    // Cross-fades to the picture.
    void showImage(const std::string& name);
    void hideImage();
    // Picture and text fully transparent at once.
    void setImageHidden();
    // The text, opaque, at once.
    void setImageText(const std::string& text);
    // Fades the text in; a shown text fades out first.
    void showImageText(const std::string& text);
    // Fades the text out, then empties it.
    void hideImageText();

    engine::Sprite* getLogo() const { return logo; }
    FadableImage* getFadableImage() const { return image; }
    LabelRichTTF* getText() const { return text; }

protected:
    TV() = default;
    ~TV() override = default;

private:
    // Scales the sprite so that the picture fills the logo's rectangle.
    void fillLogo(engine::Node* picture) const;

    engine::Sprite* border = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* logo = nullptr;
    FadableImage* image = nullptr;
    LabelRichTTF* text = nullptr;
    std::string imageName;
    ImagesProtector protector;
};

}  // namespace zv
