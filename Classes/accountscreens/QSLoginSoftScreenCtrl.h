#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class QSLoginSoftScreenView;

// The controller of QSLoginSoftScreenView. A chosen action first disables
// the three choices, then calls its listener with null; with no listener
// set a touch does nothing.
class QSLoginSoftScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    // Both buttons and the play-again link.
    void setEnabled(bool enabled) override;

    void setSignupFacebookListener(const Callback& listener) { signupFacebookListener = listener; }
    void setSignupEmailListener(const Callback& listener) { signupEmailListener = listener; }
    void setPlayAgainWithoutLoginListener(const Callback& listener) { playAgainWithoutLoginListener = listener; }

    // The counter shows `text` at once, without flipping.
    void setTotalPoints(const std::string& text);

    // What a tap on each choice runs; public so the flows' tests reach them.
    void signupFacebookPressed() { choose(signupFacebookListener); }
    void signupEmailPressed() { choose(signupEmailListener); }
    void playAgainPressed() { choose(playAgainWithoutLoginListener); }

    bool isEnabled() const { return enabled; }

private:
    void choose(const Callback& listener);

    QSLoginSoftScreenView* view = nullptr;
    Callback signupFacebookListener;
    Callback signupEmailListener;
    Callback playAgainWithoutLoginListener;
    bool enabled = true;
};

}  // namespace zv
