#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
}  // namespace engine

namespace zv {

class CommonButtonWithLogo;
class FlipScore;

// The prompt after a guest's quiz that can be skipped: the total points
// stay in view, "Save your" / "progress:" fade in under them and the three
// choices rise from below the screen. Addressed as "QSLoginSoftScreenState".
// Widgets, in registration order: total, "Total Points", the two message
// labels, Facebook button, e-mail button, the menu of "Not right now, play
// again". The getters are null while the widgets are not built.
class QSLoginSoftScreenView : public ScreenView {
public:
    static constexpr const char* kEntranceKey = "transformFromResultScreenToNextActionScreenLoginSoft";

    std::string getId() const override;
    void initWidgets() override;

    // Five steps 0.1 s apart, one per tick of a timer on the menu: the two
    // labels fade in, then the Facebook button, the e-mail button and the
    // menu move up; `done` once the menu has arrived (about 1 s after the
    // call). Without built widgets: `done` at once.
    void transformFromResultScreenToNextActionScreenLoginSoft(const Callback& done);
    // The morph from the result screen, before the entrance: the message
    // labels (still transparent), both buttons and the menu visible, the
    // total taken over from `total` without flipping (when given).
    void prepareEntrance(const FlipScore* total);

    // Whether initWidgets built the widgets and they are still listed (the
    // getters' pointers are stale once the screen has been taken away).
    bool hasWidgets() const;

    FlipScore* getTotalScore() const { return totalScore; }
    engine::Label* getTotalLabel() const { return totalLabel; }
    engine::Label* getSaveLabel() const { return saveLabel; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    CommonButtonWithLogo* getFacebookButton() const { return facebookButton; }
    CommonButtonWithLogo* getEmailButton() const { return emailButton; }
    engine::MenuItemLabel* getPlayAgainItem() const { return playAgainItem; }
    engine::Menu* getPlayAgainMenu() const { return playAgainMenu; }
    const engine::Vec2& getFacebookShownPosition() const { return facebookShownPosition; }
    const engine::Vec2& getEmailShownPosition() const { return emailShownPosition; }
    const engine::Vec2& getMenuShownPosition() const { return menuShownPosition; }
    const engine::Vec2& getFacebookHiddenPosition() const { return facebookHiddenPosition; }
    const engine::Vec2& getMenuHiddenPosition() const { return menuHiddenPosition; }

private:
    void forgetWidgets();
    bool buildWidgets();

    FlipScore* totalScore = nullptr;
    engine::Label* totalLabel = nullptr;
    engine::Label* saveLabel = nullptr;
    engine::Label* progressLabel = nullptr;
    CommonButtonWithLogo* facebookButton = nullptr;
    CommonButtonWithLogo* emailButton = nullptr;
    engine::MenuItemLabel* playAgainItem = nullptr;
    engine::Menu* playAgainMenu = nullptr;
    engine::Vec2 totalScorePosition;
    engine::Vec2 totalLabelPosition;
    engine::Vec2 facebookHiddenPosition;
    engine::Vec2 facebookShownPosition;
    engine::Vec2 emailHiddenPosition;
    engine::Vec2 emailShownPosition;
    engine::Vec2 menuHiddenPosition;
    engine::Vec2 menuShownPosition;
};

}  // namespace zv
