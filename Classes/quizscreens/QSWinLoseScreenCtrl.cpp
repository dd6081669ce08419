/*
 * Fills the win/lose screen with its result lines, message, image, points and players, and runs
 * the label fades. Each of these operations first writes a journal line and then asks bound() for
 * the view, so a call without a screen is still journaled but touches no widget. Fades take their
 * completion as the last step of an action on one label; without widgets it goes through later()
 * instead. Starting a new fade on a label stops the running one together with its completion.
 */
#include "quizscreens/QSWinLoseScreenCtrl.h"

#include "account/friends/FriendModel.h"
#include "account/profile/Profile.h"
#include "core/config/Config.h"
#include "core/flow/Scenario.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/text/Label.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSWinLoseScreenView.h"
#include "ui/score/FlipScore.h"

namespace zv {
namespace {

// Hands the completion to Scenario rather than calling it directly. It is copied into the lambda,
// so the caller's reference need not last, and an empty one queues nothing.
void later(const Callback& done) {
    if (done) Scenario::runOnMainThreadUnowned([done] { done(nullptr); });
}

// Read from the config at each use, so all fades of this screen take the same time.
float fadeTime() { return Config::getInstance()->textFadeTime; }

// The label fades out, takes the text and fades in; then `done`.
void refade(engine::Label* label, const std::string& text, const Callback& done) {
    // The old sequence goes with its pending text change and its `done`; otherwise the earlier
    // text could replace the new one. The text itself changes between the two fades, while the
    // label is transparent.
    label->stopAllActions();
    label->runAction(engine::Sequence::create(engine::FadeOut::create(fadeTime()),
                                              engine::Call::create([label, text] { label->setString(text); }),
                                              engine::FadeIn::create(fadeTime()), engine::Call::create([done] {
                                                  if (done) done(nullptr);
                                              })));
}

// The text stays in the label, only transparent, so whoever shows the label again must also
// restore its opacity.
void fadeOut(engine::Label* label, const Callback& done) {
    label->stopAllActions();
    label->runAction(engine::Sequence::create(engine::FadeOut::create(fadeTime()), engine::Call::create([done] {
                                                  if (done) done(nullptr);
                                              })));
}

}  // namespace

void QSWinLoseScreenCtrl::init(ScreenView* screenView) {
    // A view of another type gives null, and the operations then behave as if no screen were
    // bound.
    view = dynamic_cast<QSWinLoseScreenView*>(screenView);
    ScreenCtrl::init(screenView);
}

void QSWinLoseScreenCtrl::deinit() {
    // From here on bound() answers null, so late calls do not reach a view that is being released.
    view = nullptr;
    ScreenCtrl::deinit();
}

// Ignores the flag and does not pass it to the base class.
void QSWinLoseScreenCtrl::setEnabled(bool) {}

QSWinLoseScreenView* QSWinLoseScreenCtrl::bound(const char* operation) const {
    // The first result label stands for the whole set: callers use the view's other widgets once
    // this one exists.
    if (view && view->getResultLabel()) return view;
    ZV_LOG("--- win/lose screen: %s without its widgets", operation);
    return nullptr;
}

// Common end of the three overloads. It writes all three labels even for a shorter result, so no
// line of an earlier one stays behind. The name logged is the public operation's.
void QSWinLoseScreenCtrl::showLines(const std::string& text, const std::string& text2, const std::string& text3) {
    if (!bound("setQuizResultLabel")) return;
    const std::string texts[] = {text, text2, text3};
    engine::Label* labels[] = {view->getResultLabel(), view->getResultLabel2(), view->getResultLabel3()};
    for (int i = 0; i < 3; ++i) {
        // A fade still running would take the new text away again.
        labels[i]->stopAllActions();
        // A line left transparent by fadeOutQuizResultLabel would otherwise take its text unseen.
        labels[i]->setOpacity(255);
        labels[i]->setString(texts[i]);
    }
}

void QSWinLoseScreenCtrl::setQuizResultLabel(const std::string& text) {
    journal.push_back("setQuizResultLabel(" + text + ")");
    showLines(text, "", "");
}

void QSWinLoseScreenCtrl::setQuizResultLabel(const std::string& text, const std::string& text2) {
    journal.push_back("setQuizResultLabel(" + text + "," + text2 + ")");
    showLines(text, text2, "");
}

void QSWinLoseScreenCtrl::setQuizResultLabel(const std::string& text, const std::string& text2,
                                             const std::string& text3) {
    journal.push_back("setQuizResultLabel(" + text + "," + text2 + "," + text3 + ")");
    showLines(text, text2, text3);
}

void QSWinLoseScreenCtrl::fadeQuizResultLabel(const std::string& text, const std::string& text2,
                                              const Callback& done) {
    journal.push_back("fadeQuizResultLabel(" + text + "," + text2 + ")");
    if (!bound("fadeQuizResultLabel")) {
        later(done);
        return;
    }
    // Only the first label carries `done`; both fades last equally long, and a second copy would
    // call it twice. The third label is left as it is.
    refade(view->getResultLabel(), text, done);
    refade(view->getResultLabel2(), text2, Callback());
}

void QSWinLoseScreenCtrl::fadeOutQuizResultLabel(const Callback& done) {
    journal.push_back("fadeOutQuizResultLabel()");
    if (!bound("fadeOutQuizResultLabel")) {
        later(done);
        return;
    }
    // All three lines fade together, but `done` hangs on the first alone so that it comes once.
    fadeOut(view->getResultLabel(), done);
    fadeOut(view->getResultLabel2(), Callback());
    fadeOut(view->getResultLabel3(), Callback());
}

void QSWinLoseScreenCtrl::fadeInMessage(const std::string& text, const Callback& done) {
    journal.push_back("fadeInMessage(" + text + ")");
    if (!bound("fadeInMessage")) {
        later(done);
        return;
    }
    engine::Label* label = view->getMessageLabel();
    label->stopAllActions();
    // Made transparent before the text is set, so the new message does not flash up ahead of its
    // fade.
    label->setOpacity(0);
    label->setString(text);
    label->runAction(engine::Sequence::create(engine::FadeIn::create(fadeTime()), engine::Call::create([done] {
                                                  if (done) done(nullptr);
                                              })));
}

void QSWinLoseScreenCtrl::fadeOutMessage(const Callback& done) {
    journal.push_back("fadeOutMessage()");
    if (!bound("fadeOutMessage")) {
        later(done);
        return;
    }
    // The message label has its own actions, so this does not disturb a fade of the result lines.
    fadeOut(view->getMessageLabel(), done);
}

void QSWinLoseScreenCtrl::showImage(const std::string& path) {
    journal.push_back("showImage(" + path + ")");
    if (bound("showImage")) view->showImage(path);
}

void QSWinLoseScreenCtrl::setTotalPoints(const std::string& text) {
    journal.push_back("setTotalPoints(" + text + ")");
    if (bound("setTotalPoints")) view->getTotalPoints()->setValue(text);
}

void QSWinLoseScreenCtrl::setPlayersPanelPoints(int left, int right) {
    // Written before the check, with the numbers as passed: 3 and 5 give
    // "setPlayersPanelPoints(3,5)".
    journal.push_back("setPlayersPanelPoints(" + std::to_string(left) + "," + std::to_string(right) + ")");
    if (!bound("setPlayersPanelPoints")) return;
    PlayersPanel* strip = view->getPlayersPanel();
    strip->getLeftPlayerPanel()->setScore(std::to_string(left));
    strip->getRightPlayerPanel()->setScore(std::to_string(right));
}

// Shared by both sides, whose models have different types; the callers reduce them to three
// strings. `left` picks the panel and the name used in the log.
void QSWinLoseScreenCtrl::setPlayer(bool left, const std::string& nickname, const std::string& avatar,
                                    const std::string& level) {
    if (!bound(left ? "setLeftPlayer" : "setRightPlayer")) return;
    PlayersPanel* strip = view->getPlayersPanel();
    PlayerPanel* panel = left ? strip->getLeftPlayerPanel() : strip->getRightPlayerPanel();
    panel->setNickname(nickname);
    panel->setAvatar(avatar);
    panel->setLevel(level);
}

void QSWinLoseScreenCtrl::setLeftPlayer(const Profile& player) {
    // The journal keeps the nickname only; avatar and level do not show up in it.
    journal.push_back("setLeftPlayer(" + player.getNickname() + ")");
    setPlayer(true, player.getNickname(), player.getAvatar(), player.getLevelStr());
}

void QSWinLoseScreenCtrl::setRightPlayer(const FriendModel& opponent) {
    journal.push_back("setRightPlayer(" + opponent.getNickname() + ")");
    setPlayer(false, opponent.getNickname(), opponent.getAvatar(), opponent.getLevelStr());
}

}  // namespace zv
