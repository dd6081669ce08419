#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

class QSNextActionLoggedInScreenView;

// The controller of QSNextActionLoggedInScreenView. It lays the screen out
// for one of five modes and hands each press to the listener of that
// button (the main button's by mode); a listener that is not set is never
// called. Every operation also writes one line, "name(arguments)", to a
// journal. Without built widgets (before init, after deinit) an operation
// touches no widget and logs. Main thread only.
class QSNextActionLoggedInScreenCtrl : public ScreenCtrl {
public:
    // The main button's meaning: 1 play again, 2 try to level up, 3 return
    // home, 4 play the friend again; 5 the review question, "Enjoying
    // Zevolant?", without main button.
    enum Mode { kPlayAgain = 1, kLevelUp = 2, kReturnHome = 3, kPlayFriendAgain = 4, kRateQuestion = 5 };

    void init(ScreenView* view) override;
    void deinit() override;
    // The main button only.
    void setEnabled(bool enabled) override;

    // Stored whatever the value; only 1-5 change the screen.
    void setMode(int mode);
    int getMode() const { return mode; }
    // The free text at once, at full opacity.
    void setText(const std::string& text);
    // The free text, faded in.
    void showText(const std::string& text);
    void setButtonText(const std::string& text);
    // The total counter at once, without flipping.
    void setTotalPoints(const std::string& text);
    // Both labels shown and faded in.
    void showKeepGoing();

    void setPlayAgainListener(const Callback& listener) { playAgainListener = listener; }
    void setPlayAFriendListener(const Callback& listener) { playAFriendListener = listener; }
    void setLevelUpListener(const Callback& listener) { levelUpListener = listener; }
    void setReturnHomeListener(const Callback& listener) { returnHomeListener = listener; }
    void setPlayWithFriendAgainListener(const Callback& listener) { playWithFriendAgainListener = listener; }
    void setRateYesListener(const Callback& listener) { rateYesListener = listener; }
    void setRateNoListener(const Callback& listener) { rateNoListener = listener; }

    // The presses, as the buttons report them.
    void onMainButton();
    void onFriendButton();
    void onYesButton();
    void onNoButton();
    void onHomeLink();

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    // The view while its widgets exist; else null, with a log line naming `operation`.
    QSNextActionLoggedInScreenView* widgets(const char* operation) const;
    void record(const std::string& line) { journal.push_back(line); }

    int mode = kPlayAgain;
    QSNextActionLoggedInScreenView* view = nullptr;
    Callback playWithFriendAgainListener;
    Callback playAgainListener;
    Callback playAFriendListener;
    Callback levelUpListener;
    Callback returnHomeListener;
    Callback rateYesListener;
    Callback rateNoListener;
    std::vector<std::string> journal;
};

}  // namespace zv
