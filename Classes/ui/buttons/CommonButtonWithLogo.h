#pragma once

#include "api/ImagesProtector.h"

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

class CommonButton;

// A wide button of a given width with a logo at its left and a caption of
// its own: the main buttons of the log-in and sign-up screens.
class CommonButtonWithLogo : public engine::Node {
public:
    using Listener = std::function<void(engine::Ref*)>;

    // Null, with a log line, when a picture is missing.
    static CommonButtonWithLogo* create(float width, const std::string& text, float scale, float textScale,
                                        const std::string& logo);
    using engine::Node::init;
    virtual bool init(float width, const std::string& text, const std::string& logo, float scale, float textScale);

    // Called with this button (not the inner one) when it is released.
    void setClickListener(const Listener& listener) { clickListener = listener; }
    // The caption takes the answer font, or the disabled caption font.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }
    void setText(const std::string& text);

    CommonButton* getButton() const { return button; }
    engine::Sprite* getLogo() const { return logo; }
    engine::Label* getCaption() const { return caption; }

protected:
    CommonButtonWithLogo() = default;

private:
    bool enabled = true;
    CommonButton* button = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Label* caption = nullptr;
    Listener clickListener;
    ImagesProtector imagesProtector;
};

}  // namespace zv
