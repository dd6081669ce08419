#pragma once

#include "core/flow/Callback.h"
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
    const engine::Vec2& getHourglassHomePosition() const { return hourglassHomePosition; }
    const engine::Vec2& getHourglassAwayPosition() const { return hourglassAwayPosition; }

    // The hourglass moves below the strip and turns transparent.
    void slideDownHourglass();
    // Back home and opaque, or transparent where it stands.
    void setHourglassVisible(bool visible);
    // Tips the hourglass over and lets it swing back, once or to both sides,
    // over `seconds`.
    void wiggleHourglass(float seconds);
    void wiggleTwiceHourglass(float seconds);
    // The opponent's panel moves below the strip and turns transparent.
    void hideRightPlayerPanel();
    void setRightPlayerPanelVisible(bool visible);
    // The player's panel flies to the world point while scaling; then `done`.
    void moveAndScaleLeftPlayerPanel(const engine::Vec2& position, float scale, const Callback& done);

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
