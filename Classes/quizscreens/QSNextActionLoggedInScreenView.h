#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class CommonButton;
class FlipScore;
class LabelRichTTF;
class Link;

// What to do next after a quiz, for a logged-in player: the total points on
// top, a main button whose caption and meaning follow the controller's mode,
// "Play a Friend", two labels, a free text, and the review question with
// its "Not Really" and "Yes!" buttons and a "Return Home" link. Addressed as
// "QSNextActionLoggedInScreenState". The widget getters are null while the
// widgets are not built.
class QSNextActionLoggedInScreenView : public ScreenView {
public:
    static constexpr const char* kEntranceKey = "transformFromResultScreenToNextActionScreenLoggedIn";

    std::string getId() const override;
    void initWidgets() override;

    // Brings in the main button, 0.1 s later the friend button (two ticks
    // of a timer on the main button), and calls `done` once when the friend
    // button has arrived (the total and its caption are left to the morph
    // that hands the result screen's total over). Without built
    // widgets: shows what is registered and calls `done` at once.
    void transformFromResultScreenToNextActionScreenLoggedIn(const Callback& done);
    // The labels fade in.
    void showNextScreenLabel1();
    void showNextScreenLabel2();
    // The main button at full opacity and enabled moves to its place; then `done`.
    void slideInPlayAgainButton(const Callback& done);

    // Whether initWidgets built this screen's own widgets and they are still listed.
    bool hasWidgets() const;

    FlipScore* getTotalScore() const { return totalScore; }
    engine::Label* getTotalCaption() const { return totalCaption; }
    engine::Label* getFirstLabel() const { return firstLabel; }
    engine::Label* getSecondLabel() const { return secondLabel; }
    CommonButton* getMainButton() const { return mainButton; }
    CommonButton* getFriendButton() const { return friendButton; }
    CommonButton* getNoButton() const { return noButton; }
    CommonButton* getYesButton() const { return yesButton; }
    Link* getHomeLink() const { return homeLink; }
    LabelRichTTF* getFreeText() const { return freeText; }
    const engine::Vec2& getMainButtonPosition() const { return mainButtonPosition; }
    const engine::Vec2& getFriendButtonPosition() const { return friendButtonPosition; }
    const engine::Vec2& getMainButtonStartPosition() const { return mainButtonStartPosition; }
    const engine::Vec2& getFriendButtonStartPosition() const { return friendButtonStartPosition; }

private:
    void forgetWidgets();
    bool buildWidgets();
    void fadeIn(engine::Node* node);

    FlipScore* totalScore = nullptr;
    engine::Label* totalCaption = nullptr;
    engine::Label* firstLabel = nullptr;
    engine::Label* secondLabel = nullptr;
    CommonButton* mainButton = nullptr;
    CommonButton* friendButton = nullptr;
    CommonButton* noButton = nullptr;
    CommonButton* yesButton = nullptr;
    Link* homeLink = nullptr;
    LabelRichTTF* freeText = nullptr;
    engine::Vec2 totalScorePosition;
    engine::Vec2 captionPosition;
    engine::Vec2 mainButtonStartPosition;
    engine::Vec2 mainButtonPosition;
    engine::Vec2 friendButtonStartPosition;
    engine::Vec2 friendButtonPosition;
};

}  // namespace zv
