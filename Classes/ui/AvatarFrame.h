#pragma once

#include "core/flow/Callback.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

// A player's picture inside a decorative border, with the level under the
// picture and the nickname below that, an optional glow on the border and
// a tap callback. The node's origin is the centre of the border. Pictures
// come from the texture cache, from a file, or from a file in the writable
// folder (downloaded avatars). Main thread only.
class AvatarFrame : public engine::Node {
public:
    static constexpr const char* kDefaultBorder = "user-border-leather.png";

    static AvatarFrame* create();
    static AvatarFrame* create(const std::string& borderFile);
    using engine::Node::init;
    virtual bool init(const std::string& borderFile);

    // The picture at full opacity, or faded in; the same path again, or an
    // empty one, changes nothing. A picture that cannot be loaded leaves the
    // old one and is tried again when asked for again.
    void setAvatar(const std::string& path);
    void showAvatar(const std::string& path);
    // At full opacity, or faded in; the text already shown changes nothing.
    void setLevel(const std::string& text);
    void showLevel(const std::string& text);
    void setNickname(const std::string& text);
    void showNickname(const std::string& text);
    // Forgets the picture and empties the texts.
    void clear();
    void showBorderGlow();
    void hideBorderGlow();

    // The picture (while one is shown), the border and both labels.
    void setOpacity(uint8_t opacity) override;
    // The same without the nickname.
    void setOpacityOfFrame(uint8_t opacity);
    void setTouchListener(const Callback& listener) { touchListener = listener; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    void stopAllAnimations();
    void setBorderImage(const std::string& file);

    engine::Sprite* getAvatarBorder() const { return border; }
    engine::Sprite* getPicture() const { return picture; }
    engine::Sprite* getGlow() const { return glow; }
    engine::Label* getNicknameLabel() const { return nicknameLabel; }
    engine::Label* getLevelLabel() const { return levelLabel; }
    const std::string& getAvatar() const { return avatar; }
    std::string getNickname() const;
    std::string getLevel() const;
    bool isPictureShown() const { return pictureShown; }

protected:
    AvatarFrame() = default;

private:
    // Loads the picture; false with a log line when it cannot be had.
    bool setAvatarImage(const std::string& path);
    void setLabelText(engine::Label* label, const std::string& text, bool fade);

    engine::Sprite* picture = nullptr;
    engine::Sprite* border = nullptr;
    engine::Sprite* glow = nullptr;
    engine::Label* nicknameLabel = nullptr;
    engine::Label* levelLabel = nullptr;
    bool pictureShown = false;
    std::string avatar;
    bool enabled = true;
    Callback touchListener;
};

}  // namespace zv
