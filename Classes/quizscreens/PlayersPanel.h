#pragma once

#include "engine/scene/Node.h"

namespace zv {

class Hourglass;
class PlayerPanel;

// The strip across the quiz screens with the player at the left, the
// opponent at the right and the question's hourglass between them.
class PlayersPanel : public engine::Node {
public:
    static PlayersPanel* create();
    bool init() override;

    // Lays the strip out in that size.
    void setSize(const engine::Size& size);
    PlayerPanel* getLeftPlayerPanel() const { return left; }
    PlayerPanel* getRightPlayerPanel() const { return right; }
    Hourglass* getTimer() const { return timer; }

protected:
    PlayersPanel() = default;

private:
    PlayerPanel* left = nullptr;
    PlayerPanel* right = nullptr;
    Hourglass* timer = nullptr;
    engine::Vec2 hourglassHomePosition;
    engine::Vec2 hourglassAwayPosition;
};

}  // namespace zv
