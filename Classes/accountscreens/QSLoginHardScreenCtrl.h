#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class QSLoginHardScreenView;

// The controller of QSLoginHardScreenView. Every listener is called with
// null and is skipped while unset. A touch that begins on the seal is
// swallowed (and reported to its listener); others pass on.
class QSLoginHardScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    // The two sign-up buttons.
    void setEnabled(bool enabled) override;

    void setSignupFacebookListener(const Callback& listener) { signupFacebookListener = listener; }
    void setSignupEmailListener(const Callback& listener) { signupEmailListener = listener; }
    void setNotifyMeListener(const Callback& listener) { notifyMeListener = listener; }
    void setAwkwardSealListener(const Callback& listener) { awkwardSealListener = listener; }

    // The seal rises from below the bottom edge onto it.
    void showAwkwardSeal();
    void setMode(int mode);
    void setMotifyTimeLeft(int hoursLeft, int minutesLeft);
    void setHours(int hours);
    void setMaxQuizzes(int quizzes);
    void setNotifyMeButtonVisible(bool visible);

    // What a tap on each button runs; public so the flows' tests reach them.
    void signupFacebookPressed() { call(signupFacebookListener); }
    void signupEmailPressed() { call(signupEmailListener); }
    void notifyMePressed() { call(notifyMeListener); }

    // The seal's rise takes this many times the screens' show time.
    static constexpr float kSealRiseShowTimes = 3.0f;

private:
    static void call(const Callback& listener);
    void listenToSeal();

    QSLoginHardScreenView* view = nullptr;
    Callback signupFacebookListener;
    Callback signupEmailListener;
    Callback notifyMeListener;
    Callback awkwardSealListener;
};

}  // namespace zv
