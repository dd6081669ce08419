#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace zv {

class AvatarFrame;

// One player during a quiz: the avatar in its frame with the level. Side 1
// is the player at the left, side 2 the opponent at the right. The content
// size is the avatar frame's until setSize.
class PlayerPanel : public engine::Node {
public:
    static PlayerPanel* create(int side);
    using engine::Node::init;
    virtual bool init(int side);

    // Lays the panel out in that size.
    void setSize(const engine::Size& size);
    void setAvatar(const std::string& path);
    void setLevel(const std::string& text);
    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    // The avatar frame's position in world space.
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    // The other panel shows the same player.
    void copyTo(PlayerPanel* other) const;
    int getSide() const { return side; }

protected:
    PlayerPanel() = default;

private:
    int side = 1;
    AvatarFrame* avatarFrame = nullptr;
};

}  // namespace zv
