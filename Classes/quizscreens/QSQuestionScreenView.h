#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Vec2.h"
#include "screens/framework/ScreenView.h"

#include <array>
#include <string>

namespace engine {
class Layer;
}  // namespace engine

namespace zv {

class Answers;
class BookmarkButton;
class CommonButton;
class PlayersPanel;
class QuestionCounter;
class QuestionPanel;
class TV;

// The question screen: the question counter, the TV with the question's
// picture and an alert TV over it, the question text, answers, players and
// hourglass, the six power-up buttons (0-2 the player's at the left, 3-5 the opponent's at the right,
// remove-2, copy-cat and double-down from the top) and the power-up
// tutorial. Addressed as "QSQuestionScreenState". Widgets are rebuilt each
// time the screen is added; the getters answer null while they do not
// exist, so a step that lands after the removal finds nothing to touch.
class QSQuestionScreenView : public ScreenView {
public:
    static constexpr int kPowerUps = 6;

    std::string getId() const override;
    void initWidgets() override;

    // Slides the hourglass down and the answers out to the right; `done` is
    // called once when the slide has ended.
    void transformFromQuestionScreenToWinLoseScreen(const Callback& done);
    void slideToRightAnswerButtons(const Callback& done);

    void showLeftPowerUps();
    void hideLeftPowerUps(const Callback& done);
    void hideRightPowerUps(const Callback& done);
    // Buttons 0-2 invisible at their hidden places at once.
    void setLeftPowerUpsHidden();
    void showPowerUp(int i, const Callback& done);
    void hidePowerUp(int i, const Callback& done);
    void setPowerUpEnabled(int i, bool enabled);
    void setPowerUpFadedOut(int i, bool faded);
    bool isPowerUpFadedOut(int i) const;

    QuestionCounter* getQuestionCounter() const { return isInited() ? questionCounter : nullptr; }
    TV* getQuestionTV() const { return isInited() ? questionTV : nullptr; }
    TV* getAlertTV() const { return isInited() ? alertTV : nullptr; }
    QuestionPanel* getQuestionPanel() const { return isInited() ? questionPanel : nullptr; }
    PlayersPanel* getPlayersPanel() const { return isInited() ? playersPanel : nullptr; }
    Answers* getAnswers() const { return isInited() ? answers : nullptr; }
    BookmarkButton* getPowerUpButton(int i) const;
    engine::Layer* getTutorialLayer() const { return isInited() ? tutorialLayer : nullptr; }
    CommonButton* getButtonPowerUpsTutorialOk() const { return isInited() ? buttonPowerUpsTutorialOk : nullptr; }
    engine::Vec2 getPowerUpShownPosition(int i) const;
    engine::Vec2 getPowerUpHiddenPosition(int i) const;

private:
    void initPowerUps(bool adapted, float tvHeight, float counterHeight);
    void initTutorial();

    QuestionCounter* questionCounter = nullptr;
    TV* questionTV = nullptr;
    TV* alertTV = nullptr;
    QuestionPanel* questionPanel = nullptr;
    PlayersPanel* playersPanel = nullptr;
    Answers* answers = nullptr;
    engine::Layer* tutorialLayer = nullptr;
    CommonButton* buttonPowerUpsTutorialOk = nullptr;
    std::array<BookmarkButton*, kPowerUps> powerUpButtons{};
    std::array<engine::Vec2, kPowerUps> powerUpShownPositions{};
    std::array<engine::Vec2, kPowerUps> powerUpHiddenPositions{};
    std::array<bool, kPowerUps> powerUpsFadedOut{};
};

}  // namespace zv
