#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

class CommonButtonWithLogo;

// The prompt a guest meets once the day's quizzes are used up: sign up by
// Facebook or e-mail, the daily allowance, "Notify me" and the seal that
// slides up from the bottom edge. Addressed as "QSLoginHardScreenState".
// Widgets, in registration order: title, subtitle, Facebook button, e-mail
// button, "OR", allowance, notify button, note, explanation, seal. The
// getters are null while the widgets are not built.
class QSLoginHardScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Kept; shown by the next setMode.
    void setHours(int value) { hours = value; }
    void setMaxQuizzes(int value) { maxQuizzes = value; }
    void setMotifyTimeLeft(int hoursValue, int minutesValue) {
        hoursLeft = hoursValue;
        minutesLeft = minutesValue;
    }
    // Both modes share one layout: the allowance and the note shown, the
    // explanation hidden, the notify button back at its height with the
    // hours in its caption.
    void setMode(int mode);

    // Nothing of its own to animate: `done` at once.
    void transformFromResultScreenToNextActionScreenLoginHard(const Callback& done);

    // Whether initWidgets built the widgets and they are still listed (the
    // getters' pointers are stale once the screen has been taken away).
    bool hasWidgets() const;

    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getSubtitleLabel() const { return subtitleLabel; }
    engine::Label* getOrLabel() const { return orLabel; }
    engine::Label* getLimitLabel() const { return limitLabel; }
    engine::Label* getNoteLabel() const { return noteLabel; }
    engine::Label* getExplanationLabel() const { return explanationLabel; }
    CommonButtonWithLogo* getFacebookButton() const { return facebookButton; }
    CommonButtonWithLogo* getEmailButton() const { return emailButton; }
    CommonButtonWithLogo* getNotifyMeButton() const { return notifyMeButton; }
    engine::Sprite* getSealSprite() const { return sealSprite; }
    const engine::Vec2& getSealHiddenPosition() const { return sealHiddenPosition; }
    const engine::Vec2& getSealShownPosition() const { return sealShownPosition; }
    const engine::Vec2& getNotifyMeButtonPosition() const { return notifyMeButtonPosition; }
    int getHours() const { return hours; }
    int getMaxQuizzes() const { return maxQuizzes; }
    int getHoursLeft() const { return hoursLeft; }
    int getMinutesLeft() const { return minutesLeft; }
    int getMode() const { return mode; }

    static constexpr const char* kNotifyFormat = "Notify me in %d hours";
    static constexpr const char* kLimitFormat = "Play %d Quizzes per day Unregistered";

private:
    void forgetWidgets();
    bool buildWidgets();

    engine::Label* titleLabel = nullptr;
    engine::Label* subtitleLabel = nullptr;
    engine::Label* orLabel = nullptr;
    engine::Label* limitLabel = nullptr;
    engine::Label* noteLabel = nullptr;
    engine::Label* explanationLabel = nullptr;
    CommonButtonWithLogo* facebookButton = nullptr;
    CommonButtonWithLogo* emailButton = nullptr;
    CommonButtonWithLogo* notifyMeButton = nullptr;
    engine::Sprite* sealSprite = nullptr;
    engine::Vec2 sealHiddenPosition;
    engine::Vec2 sealShownPosition;
    int hoursLeft = 0;
    int minutesLeft = 0;
    int hours = 0;
    int maxQuizzes = 0;
    int mode = 0;
    engine::Vec2 facebookButtonPosition;
    engine::Vec2 emailButtonPosition;
    engine::Vec2 notifyMeButtonPosition;
};

}  // namespace zv
