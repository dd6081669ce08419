#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Vec2.h"
#include "screens/framework/ScreenView.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class FlipScore;
class PlayersPanel;
class QuestionCounter;
class TV;

// The win/lose screen after the last question: the question screen's look
// with the verdict in large letters where the answers were, the picture in
// the TV and the players' points. Addressed as "QSWinLoseScreenState".
// Widgets are rebuilt each time the screen is added; the getters answer
// null while they do not exist.
//
// The question counter and the TV are the question screen's widgets; the
// question screen's morph copies its counter's markers in.
class QSWinLoseScreenView : public ScreenView {
public:
    static constexpr const char* kToResultKey = "transformFromWinLoseScreenToResultScreen";
    static constexpr const char* kToResultWithFriendKey = "transformFromWinLoseScreenToResultWithFriendScreen";

    std::string getId() const override;
    void initWidgets() override;

    // Animates this layout into the result screen's: the TV leaves to the
    // right, the verdict fades, the opponent leaves, the total slides in,
    // the strip at the top goes up and the player's panel grows in the
    // centre; `done` once that panel has arrived.
    void transformFromWinLoseScreenToResultScreen(const Callback& done);
    // Animates this layout towards the one-round result with a friend, the
    // two avatars flying to the given world positions and scales; `done`
    // once the right panel's score and nickname have shrunk away.
    void transformFromWinLoseScreenToResultWithFriendScreen(const engine::Vec2& leftTarget,
                                                           const engine::Vec2& rightTarget, float leftScale,
                                                           float rightScale, const Callback& done);

    void slideToRightTV();
    void hideResultLabel();
    void hideQuestionCounter();
    void hideRightPlayerPanel();
    void moveLeftPlayerPanelToCenter(const Callback& done);
    void slideInTotalPointsFromLeft();

    // The picture cached under `name` fills the TV's screen, fading in; an
    // empty name or one the texture cache does not hold shows none. False
    // when no picture shows.
    bool showImage(const std::string& name);

    QuestionCounter* getQuestionCounter() const { return isInited() ? questionCounter : nullptr; }
    TV* getTv() const { return isInited() ? tv : nullptr; }
    PlayersPanel* getPlayersPanel() const { return isInited() ? playersPanel : nullptr; }
    engine::Label* getResultLabel() const { return isInited() ? resultLabel : nullptr; }
    engine::Label* getResultLabel2() const { return isInited() ? resultLabel2 : nullptr; }
    engine::Label* getResultLabel3() const { return isInited() ? resultLabel3 : nullptr; }
    engine::Label* getMessageLabel() const { return isInited() ? messageLabel : nullptr; }
    FlipScore* getTotalPoints() const { return isInited() ? totalPoints : nullptr; }
    engine::Label* getTotalPointsLabel() const { return isInited() ? totalPointsLabel : nullptr; }
    const engine::Vec2& getLeftPanelTargetPosition() const { return leftPanelTargetPosition; }
    float getLeftPanelTargetScale() const { return leftPanelTargetScale; }
    const engine::Vec2& getTotalPointsPosition() const { return totalPointsPosition; }

private:
    void initTv(float w, float h, bool adapted);
    // Runs the steps one per tick of a 0.01 s timer on the TV, keyed `key`.
    void runSteps(const std::string& key, std::vector<Callback> steps);

    QuestionCounter* questionCounter = nullptr;
    TV* tv = nullptr;
    PlayersPanel* playersPanel = nullptr;
    engine::Label* resultLabel = nullptr;
    engine::Label* resultLabel2 = nullptr;
    engine::Label* resultLabel3 = nullptr;
    engine::Label* messageLabel = nullptr;
    FlipScore* totalPoints = nullptr;
    engine::Label* totalPointsLabel = nullptr;
    engine::Vec2 leftPanelTargetPosition;
    float leftPanelTargetScale = 1.5f;
    engine::Vec2 totalPointsStartPosition;
    engine::Vec2 totalPointsPosition;
    engine::Vec2 totalPointsLabelStartPosition;
    engine::Vec2 totalPointsLabelPosition;
    float tvHeight = 0;
};

}  // namespace zv
