#pragma once

#include "engine/base/Vec2.h"
#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class FlipScore;
class LabelRichTTF;
class PlayerPanel;
class PlayersPanel;

// The result of a single game with its points: the player's own panel, the
// total-points counter with its caption and the two bonus lines. Addressed
// as "QSResultScreenState". Widgets are rebuilt each time the screen is
// added; the getters answer null while they do not exist.
class QSResultScreenView : public ScreenView {
public:
    static constexpr float kPanelScale = 1.5f;

    std::string getId() const override;
    void initWidgets() override;

    // Each slides the players panel out below the screen; the morph that
    // calls it ends on the following screen's own callback.
    void transformFromResultScreenToNextActionScreenLoggedIn();
    void transformFromResultScreenToNextActionScreenLoginSoft();
    void transformFromResultScreenToNextActionScreenLoginHard();

    PlayersPanel* getPlayersPanel() const { return isInited() ? playersPanel : nullptr; }
    // The player's own panel of the strip.
    PlayerPanel* getLeftPlayerPanel() const;
    FlipScore* getTotalPoints() const { return isInited() ? totalPoints : nullptr; }
    engine::Label* getTotalPointsLabel() const { return isInited() ? totalPointsLabel : nullptr; }
    engine::Label* getBonusPointsLabel() const { return isInited() ? bonusPointsLabel : nullptr; }
    LabelRichTTF* getBonusTextLabel() const { return isInited() ? bonusTextLabel : nullptr; }
    const engine::Vec2& getPanelExitPosition() const { return panelExitPosition; }

private:
    void slidePanelOut();

    PlayersPanel* playersPanel = nullptr;
    FlipScore* totalPoints = nullptr;
    engine::Label* totalPointsLabel = nullptr;
    engine::Label* bonusPointsLabel = nullptr;
    LabelRichTTF* bonusTextLabel = nullptr;
    engine::Vec2 panelPosition;
    float panelScale = kPanelScale;
    engine::Vec2 panelExitPosition;
    engine::Vec2 totalPointsPosition;
    engine::Vec2 totalPointsLabelPosition;
};

}  // namespace zv
