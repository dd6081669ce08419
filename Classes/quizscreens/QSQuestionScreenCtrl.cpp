/*
 * Carries the game flow's commands to the question screen and the player's presses back to the
 * flow. A command is written to the journal, kept in the controller's own flags where later calls
 * depend on it, and passed to the widgets if an initialised view is there. Without a view the same
 * calls still work on journal and flags, and a `done` is handed to the main thread instead of to
 * an animation. Presses arrive through pressAnswer, releasePowerUp and releaseTutorialOk, which
 * check the state and then call the listener the flow has set. init connects the widgets to these
 * methods; after deinit of a shown screen, finish drops callbacks so that the flow does not
 * continue for a screen that has left.
 */
#include "quizscreens/QSQuestionScreenCtrl.h"

#include "core/config/Config.h"
#include "core/flow/Scenario.h"
#include "core/native/FirebaseManager.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/question/TV.h"
#include "ui/AnswerButtonData.h"
#include "ui/CommonButton.h"
#include "ui/Hourglass.h"
#include "ui/buttons/BookmarkButton.h"

#include <utility>

namespace zv {
namespace {

std::string flag(bool value) { return value ? "true" : "false"; }

// Accepts 0 to size - 1; it guards the fixed-size flag arrays against indexes that come from
// outside.
bool inRange(int index, int size) { return index >= 0 && index < size; }

}  // namespace

// Lines are kept in call order and written before the widgets are looked up, so the journal reads
// the same with and without a screen.
void QSQuestionScreenCtrl::record(const std::string& line) { journal.push_back(line); }

// The closure holds a copy of `done` and nothing of this controller, so it can still run after the
// controller has been destroyed.
void QSQuestionScreenCtrl::later(const Callback& done) {
    if (!done) return;
    Scenario::runOnMainThreadUnowned([done] { done(nullptr); });
}

// Changes only the flags that pressAnswer tests; the callers switch the panel's buttons
// themselves.
void QSQuestionScreenCtrl::setAllAnswers(bool enabled) { answerEnabled.fill(enabled); }

// The one gate to the widgets: a view that is set but not yet initialised counts as no screen.
// Pointers obtained through it hold only as long as that view does.
QSQuestionScreenView* QSQuestionScreenCtrl::shown() const { return view && view->isInited() ? view : nullptr; }

Answers* QSQuestionScreenCtrl::answers() const { return shown() ? view->getAnswers() : nullptr; }

PlayersPanel* QSQuestionScreenCtrl::players() const { return shown() ? view->getPlayersPanel() : nullptr; }

// Tells a controller that has no screen from one whose screen has left. In the first case `done`
// runs and the flow goes on; after deinit of a real view it is dropped.
void QSQuestionScreenCtrl::finish(const Callback& done) const {
    if (!screenGone) later(done);
}

void QSQuestionScreenCtrl::init(ScreenView* screenView) {
    // A view of another class gives null here, and the controller then behaves as one without a
    // screen.
    view = dynamic_cast<QSQuestionScreenView*>(screenView);
    screenGone = false;
    // The widgets are built anew with every power-up active.
    powerUpFaded.fill(false);
    // The wiring follows the base init, because answers() gives null while the view is not
    // initialised.
    ScreenCtrl::init(screenView);
    Answers* panel = answers();
    if (!panel) return;
    // This and the callbacks below hold a plain `this`, so the controller has to outlive the
    // widgets it wires.
    panel->setAnswerDownListener([this](AnswerButtonData& data) {
        // The panel has turned its buttons off; the press goes the same way as one without a screen.
        pressAnswer(data.answerIndex);
    });
    for (int i = 0; i < QSQuestionScreenView::kPowerUps; ++i) {
        if (BookmarkButton* button = view->getPowerUpButton(i)) {
            button->setTouchUpCallback([this, i](engine::Ref*) { releasePowerUp(i); });
        }
    }
    // The player panels ask for the button's rectangle when they need it, so they get its geometry
    // at that moment and not the one at init. Without an answers panel the rectangle is empty.
    const PlayerPanel::AnswerButtonLookup lookup = [this](int i) {
        return engine::Rect(getAnswerButtonPosition(i), getAnswerButtonSize(i));
    };
    if (PlayersPanel* strip = players()) {
        strip->getLeftPlayerPanel()->setAnswerButtonLookup(lookup);
        strip->getRightPlayerPanel()->setAnswerButtonLookup(lookup);
    }
    if (CommonButton* ok = view->getButtonPowerUpsTutorialOk()) {
        ok->setButtonUpListener([this](engine::Ref*) { releaseTutorialOk(); });
    }
    // Panel and flags both start switched off; showQuestion, setEnabled or setAnswersTouchEnabled
    // opens the answers.
    panel->setTouchEnabled(false);
    setAllAnswers(false);
}

void QSQuestionScreenCtrl::deinit() {
    // The mark is set only if there was a view. A controller that never had one keeps running its
    // callbacks after deinit.
    if (view) screenGone = true;
    view = nullptr;
}

void QSQuestionScreenCtrl::setEnabled(bool enabled) {
    record("setEnabled(" + flag(enabled) + ")");
    setAllAnswers(enabled);
    if (Answers* panel = answers()) panel->setEnabled(enabled);
}

// One listener at a time: a new one replaces the old, and deinit leaves it in place. While it is
// empty pressAnswer refuses the press and leaves the flags alone.
void QSQuestionScreenCtrl::setAnswerListener(const Callback& listener) { answerListener = listener; }

void QSQuestionScreenCtrl::setPowerUpListener(Callback listener) { powerUpListener = std::move(listener); }

void QSQuestionScreenCtrl::setButtonPowerUpsTutorialOkListener(Callback listener) {
    buttonPowerUpsTutorialOkListener = std::move(listener);
}

void QSQuestionScreenCtrl::showQuestion(QuestionModel& question) {
    record("showQuestion(" + question.getId() + ")");
    // The flags are opened before the panel is looked up, so a controller without a screen accepts
    // all four answers. The check of the answer data below needs the panel and does not happen
    // then.
    setAllAnswers(true);
    Answers* panel = answers();
    if (!panel) return;
    view->getQuestionPanel()->showQuestion(question.getQuestionText());
    const ApiObject chosen = question.getChoosedAnswers();
    std::array<AnswerButtonData, 4> data;
    std::array<std::string, 4> texts;
    std::array<bool, 4> usable{};
    for (int k = 0; k < 4; ++k) {
        data[k].answerIndex = k;
        // A slot beyond the list or without both members keeps its index but an empty id and text.
        // With three complete answers, k = 3 fails the size test, usable[3] stays false and the
        // fourth button is disabled below.
        if (k >= chosen.size() || !chosen[k].hasMemeber("id") || !chosen[k].hasMemeber("text")) continue;
        data[k].answerId = chosen[k]["id"].getString();
        texts[k] = chosen[k]["text"].getString();
        usable[k] = true;
    }
    panel->setAnswersData(data[0], data[1], data[2], data[3]);
    panel->showAnswers(texts[0], texts[1], texts[2], texts[3]);
    for (int k = 0; k < 4; ++k) {
        if (usable[k]) continue;
        ZV_LOG("--- question %s: answer %d lacks \"id\" or \"text\"", question.getId().c_str(), k);
        panel->disableAnswer(k);
        // The flag goes with the button, so a press of this slot is refused even when it does not
        // come from the panel.
        answerEnabled[k] = false;
    }
    TV* tv = view->getQuestionTV();
    // A picture of the question wins over the plain text background; with neither the TV is
    // emptied. The text is added afterwards in both cases, so a question with picture and text
    // shows its text on its own picture.
    if (question.isHaveQuestionImage()) {
        tv->showImage(question.getQuestionImage());
    } else if (question.isHaveQuestionTextOnImage()) {
        tv->showImage(TV::kTextBackground);
    } else {
        tv->hideImage();
    }
    if (question.isHaveQuestionTextOnImage()) tv->showImageText(question.getQuestionTextOnImage());
}

void QSQuestionScreenCtrl::hideQuestion(const Callback& done) {
    record("hideQuestion()");
    if (Answers* panel = answers()) {
        view->getQuestionPanel()->hideQuestion();
        view->getQuestionTV()->hideImage();
        panel->hideAnswers();
        panel->hidePlayersMarkers();
    }
    // `done` does not wait for the widgets to finish hiding; it is passed on right after they have
    // been told to.
    finish(done);
}

// Sets the same flags as setEnabled but switches only the panel's touch handling, where setEnabled
// calls the panel's own setEnabled.
void QSQuestionScreenCtrl::setAnswersTouchEnabled(bool enabled) {
    record("setAnswersTouchEnabled(" + flag(enabled) + ")");
    setAllAnswers(enabled);
    if (Answers* panel = answers()) panel->setTouchEnabled(enabled);
}

void QSQuestionScreenCtrl::accentAnswer(int index) {
    record("accentAnswer(" + std::to_string(index) + ")");
    if (Answers* panel = answers()) panel->accentAnswer(index);
}

void QSQuestionScreenCtrl::disableAnswer(int index) {
    record("disableAnswer(" + std::to_string(index) + ")");
    // The flag changes even without a screen, so pressAnswer refuses this answer either way. An
    // index outside 0 to 3 changes no flag.
    if (inRange(index, 4)) answerEnabled[index] = false;
    if (Answers* panel = answers()) panel->disableAnswer(index);
}

// The marker is written to the journal as its enum number, so renumbering the enum changes the
// recorded lines.
void QSQuestionScreenCtrl::showPlayer1Marker(int index, AnswerButtonMarker marker) {
    record("showPlayer1Marker(" + std::to_string(index) + "," + std::to_string(marker) + ")");
    if (Answers* panel = answers()) panel->showPlayer1Marker(index, marker);
}

void QSQuestionScreenCtrl::showPlayer2Marker(int index, AnswerButtonMarker marker) {
    record("showPlayer2Marker(" + std::to_string(index) + "," + std::to_string(marker) + ")");
    if (Answers* panel = answers()) panel->showPlayer2Marker(index, marker);
}

void QSQuestionScreenCtrl::showQuestionActiveMarker(int index) {
    record("showQuestionActiveMarker(" + std::to_string(index) + ")");
    if (QSQuestionScreenView* screen = shown()) screen->getQuestionCounter()->showQuestionActive(index);
}

void QSQuestionScreenCtrl::showQuestionMarker(int index, QuestionCounterState state) {
    record("showQuestionMarker(" + std::to_string(index) + "," + std::to_string(state) + ")");
    if (QSQuestionScreenView* screen = shown()) screen->getQuestionCounter()->showQuestionState(index, state);
}

void QSQuestionScreenCtrl::showImage(const std::string& path) {
    record("showImage(" + path + ")");
    if (QSQuestionScreenView* screen = shown()) screen->getQuestionTV()->showImage(path);
}

void QSQuestionScreenCtrl::showTextOnImage(std::string text) {
    record("showTextOnImage(" + text + ")");
    if (QSQuestionScreenView* screen = shown()) screen->getQuestionTV()->showImageText(text);
}

void QSQuestionScreenCtrl::hideTextOnImage() {
    record("hideTextOnImage()");
    if (QSQuestionScreenView* screen = shown()) screen->getQuestionTV()->hideImageText();
}

void QSQuestionScreenCtrl::showAlertInTV(const std::string& text) {
    record("showAlertInTV(" + text + ")");
    QSQuestionScreenView* screen = shown();
    if (!screen) return;
    // Alerts have a TV of their own, so the question's picture and text stay untouched.
    TV* alert = screen->getAlertTV();
    alert->setImageText(text);
    // A running alert goes on with the new text and ends at its own time.
    if (alert->isVisible()) return;
    // The alert lasts two fades plus 2 seconds: 2.6 s with a fade of 0.3 s. A second text sent
    // after 1.5 s is therefore seen for the remaining 1.1 s.
    const float fade = Config::getInstance()->textFadeTime;
    alert->setVisible(true);
    alert->setOpacity(0);
    // The last step has to hide the TV, because its visibility is what marks an alert as running.
    // Left visible, it would make the next call change the text of a fully transparent TV and
    // return.
    alert->runAction(engine::Sequence::create(engine::FadeIn::create(fade), engine::Delay::create(2.0f),
                                              engine::FadeOut::create(fade),
                                              engine::Call::create([alert] { alert->setVisible(false); })));
}

// The player commands from here on keep no copy of their values. Without a screen only the journal
// line remains, and init does not replay it when a screen comes later.
void QSQuestionScreenCtrl::setLeftPlayerAvatar(const std::string& path) {
    record("setLeftPlayerAvatar(" + path + ")");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->setAvatar(path);
}

void QSQuestionScreenCtrl::setLeftPlayerLevel(const std::string& level) {
    record("setLeftPlayerLevel(" + level + ")");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->setLevel(level);
}

void QSQuestionScreenCtrl::showLeftPlayerNickname(const std::string& nickname) {
    record("showLeftPlayerNickname(" + nickname + ")");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->showNickname(nickname);
}

void QSQuestionScreenCtrl::showRightPlayerNickname(const std::string& nickname) {
    record("showRightPlayerNickname(" + nickname + ")");
    if (PlayersPanel* strip = players()) strip->getRightPlayerPanel()->showNickname(nickname);
}

void QSQuestionScreenCtrl::setLeftPlayerScore(const std::string& text) {
    record("setLeftPlayerScore(" + text + ")");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->setScore(text);
}

void QSQuestionScreenCtrl::setRightPlayerScore(const std::string& text) {
    record("setRightPlayerScore(" + text + ")");
    if (PlayersPanel* strip = players()) strip->getRightPlayerPanel()->setScore(text);
}

void QSQuestionScreenCtrl::showLeftPlayerScore(const std::string& text) {
    record("showLeftPlayerScore(" + text + ")");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->showScore(text);
}

void QSQuestionScreenCtrl::showRightPlayerScore(const std::string& text) {
    record("showRightPlayerScore(" + text + ")");
    if (PlayersPanel* strip = players()) strip->getRightPlayerPanel()->showScore(text);
}

void QSQuestionScreenCtrl::setRightPlayerScoreVisible(bool visible) {
    record("setRightPlayerScoreVisible(" + flag(visible) + ")");
    if (PlayersPanel* strip = players()) strip->getRightPlayerPanel()->setScoreVisible(visible);
}

void QSQuestionScreenCtrl::showRightPlayerBorderGlow() {
    record("showRightPlayerBorderGlow()");
    if (PlayersPanel* strip = players()) strip->getRightPlayerPanel()->showBorderGlow();
}

void QSQuestionScreenCtrl::showLeftPlayerAnswerWithAnswerLine(int index) {
    record("showLeftPlayerAnswerWithAnswerLine(" + std::to_string(index) + ")");
    PlayersPanel* strip = players();
    if (!strip) return;
    // The line starts at once, the marker follows at 0.5 s and the line withdraws at 1 s. Strip
    // and panel belong to the same view, so the captured panel is there as long as the strip runs
    // its steps.
    Answers* panel = answers();
    strip->getLeftPlayerPanel()->pointToAnswer(index);
    // Steps run by the strip are dropped with it when the screen goes.
    strip->runAction(engine::Sequence::create(
        engine::Delay::create(0.5f), engine::Call::create([panel, index] { panel->showPlayer1Marker(index, kMarkerChosen); }),
        engine::Delay::create(0.5f), engine::Call::create([this] { hideAnswerLineFromLeftPlayer(); })));
}

// The sequence above ends here too, so the journal receives this line about a second after the one
// of the command that started it.
void QSQuestionScreenCtrl::hideAnswerLineFromLeftPlayer() {
    record("hideAnswerLineFromLeftPlayer()");
    if (PlayersPanel* strip = players()) strip->getLeftPlayerPanel()->hidePointTo(Callback());
}

void QSQuestionScreenCtrl::showRightPlayerAnswerLine(int index, const Callback& done) {
    record("showRightPlayerAnswerLine(" + std::to_string(index) + ")");
    PlayersPanel* strip = players();
    // Without a strip no line is drawn and finish decides about `done`. With one, `done` goes to
    // hidePointTo a second later; if the screen leaves before that, the sequence is dropped and
    // `done` with it, as finish would do.
    if (!strip) {
        finish(done);
        return;
    }
    Answers* panel = answers();
    PlayerPanel* right = strip->getRightPlayerPanel();
    right->pointGlowLineToAnswer(index);
    // `done` once the line has withdrawn.
    strip->runAction(engine::Sequence::create(
        engine::Delay::create(0.5f), engine::Call::create([panel, index] { panel->showPlayer2Marker(index, kMarkerChosen); }),
        engine::Delay::create(0.5f), engine::Call::create([right, done] { right->hidePointTo(done); })));
}

// The duration is in milliseconds, so 10000 stands for ten seconds. Nothing is started here; that
// takes runTimer.
void QSQuestionScreenCtrl::setTimer(int milliseconds) {
    record("setTimer(" + std::to_string(milliseconds) + ")");
    if (PlayersPanel* strip = players()) strip->getTimer()->setDuration(milliseconds);
}

void QSQuestionScreenCtrl::runTimer() {
    record("runTimer()");
    if (PlayersPanel* strip = players()) strip->getTimer()->run();
}

void QSQuestionScreenCtrl::pauseTimer() {
    record("pauseTimer()");
    if (PlayersPanel* strip = players()) strip->getTimer()->pause();
}

void QSQuestionScreenCtrl::resetTimer() {
    record("resetTimer()");
    if (PlayersPanel* strip = players()) strip->getTimer()->reset();
}

// std::to_string writes six decimals, so a duration of 0.5 is recorded as 0.500000.
void QSQuestionScreenCtrl::wiggleHourglass(double duration) {
    record("wiggleHourglass(" + std::to_string(duration) + ")");
    if (PlayersPanel* strip = players()) strip->wiggleHourglass(static_cast<float>(duration));
}

void QSQuestionScreenCtrl::wiggleTwiceHourglass(double duration) {
    record("wiggleTwiceHourglass(" + std::to_string(duration) + ")");
    if (PlayersPanel* strip = players()) strip->wiggleTwiceHourglass(static_cast<float>(duration));
}

void QSQuestionScreenCtrl::showLeftPowerUps() {
    record("showLeftPowerUps()");
    if (QSQuestionScreenView* screen = shown()) screen->showLeftPowerUps();
}

// `done` takes exactly one path: the view receives it when there is one, otherwise finish does.
// Calling finish in both cases would report twice.
void QSQuestionScreenCtrl::hideLeftPowerUps(Callback done) {
    record("hideLeftPowerUps()");
    if (QSQuestionScreenView* screen = shown()) {
        screen->hideLeftPowerUps(done);
    } else {
        finish(done);
    }
}

void QSQuestionScreenCtrl::hideRightPowerUps(Callback done) {
    record("hideRightPowerUps()");
    if (QSQuestionScreenView* screen = shown()) {
        screen->hideRightPowerUps(done);
    } else {
        finish(done);
    }
}

void QSQuestionScreenCtrl::setLeftPowerUpsHidden() {
    record("setLeftPowerUpsHidden()");
    // Counts the calls, including those made without a screen.
    ++setLeftPowerUpsHiddenCount;
    if (QSQuestionScreenView* screen = shown()) screen->setLeftPowerUpsHidden();
}

// As with hiding the power-ups, the view takes over `done`, and finish stands in only when there
// is no view.
void QSQuestionScreenCtrl::showPowerUp(int index, Callback done) {
    record("showPowerUp(" + std::to_string(index) + ")");
    if (QSQuestionScreenView* screen = shown()) {
        screen->showPowerUp(index, done);
    } else {
        finish(done);
    }
}

void QSQuestionScreenCtrl::setPowerUpEnabled(int index, bool enabled) {
    record("setPowerUpEnabled(" + std::to_string(index) + "," + flag(enabled) + ")");
    if (QSQuestionScreenView* screen = shown()) {
        screen->setPowerUpEnabled(index, enabled);
        // A disabled power-up counts as faded out and an enabled one as active. The flag follows
        // only when a view has taken the command, unlike in setPowerUpFadedOut, which records it
        // in either case.
        if (inRange(index, 6)) powerUpFaded[index] = !enabled;
    }
}

void QSQuestionScreenCtrl::setPowerUpFadedOut(int index, bool fadedOut) {
    record("setPowerUpFadedOut(" + std::to_string(index) + "," + flag(fadedOut) + ")");
    if (inRange(index, 6)) powerUpFaded[index] = fadedOut;
    if (QSQuestionScreenView* screen = shown()) screen->setPowerUpFadedOut(index, fadedOut);
}

void QSQuestionScreenCtrl::showPowerUpsTutorial() {
    record("showPowerUpsTutorial()");
    QSQuestionScreenView* screen = shown();
    engine::Layer* layer = screen ? screen->getTutorialLayer() : nullptr;
    CommonButton* ok = screen ? screen->getButtonPowerUpsTutorialOk() : nullptr;
    if (!layer || !ok) return;
    const float time = Config::getInstance()->slideTime;
    // The layer is made visible but transparent, waits one slide time and fades in during a second
    // one. With a slide time of 0.3 s OK becomes usable after 0.6 s.
    layer->setVisible(true);
    layer->setOpacity(0);
    ok->setEnabled(false);
    // OK takes no touch before the overlay is fully shown.
    layer->runAction(engine::Sequence::create(engine::Delay::create(time), engine::FadeIn::create(time),
                                              engine::Call::create([ok] { ok->setEnabled(true); })));
    // Reached only when layer and button exist, so the event is not counted for a controller
    // without a screen.
    FirebaseManager::logEvent("zv_tutorial_powerup_showed", {});
}

void QSQuestionScreenCtrl::hidePowerUpsTutorial() {
    record("hidePowerUpsTutorial()");
    QSQuestionScreenView* screen = shown();
    engine::Layer* layer = screen ? screen->getTutorialLayer() : nullptr;
    CommonButton* ok = screen ? screen->getButtonPowerUpsTutorialOk() : nullptr;
    Answers* panel = answers();
    if (!layer || !ok || !panel) return;
    const float time = Config::getInstance()->slideTime;
    // OK is switched off first, so a second release during the fade is ignored by
    // releaseTutorialOk.
    ok->setEnabled(false);
    // If the overlay is still fading in, this also cancels the pending step that would enable OK
    // again.
    layer->stopAllActions();
    // The resting place is read from the panel now, so the panel must not be moving when this is
    // called. It is then put one screen width to the right and slides back: with home.x = 40 and a
    // width of 800 it starts at 840.
    const engine::Vec2 home = panel->getPosition();
    panel->setPosition(home.x + engine::Director::getInstance()->getVisibleSize().width, home.y);
    panel->setVisible(true);
    panel->runAction(engine::MoveTo::create(time, home));
    // Hidden, not detached: the layer is one of the screen's moved widgets,
    // and a leaving screen's move that ends on a detached node never ends.
    layer->runAction(engine::Sequence::create(engine::FadeOut::create(time),
                                              engine::Call::create([layer] { layer->setVisible(false); })));
}

// Returns true only if the press was reported. After a press of 2, a press of 1 gives false until
// showQuestion, setEnabled or setAnswersTouchEnabled opens the answers again.
bool QSQuestionScreenCtrl::pressAnswer(int index) {
    if (!inRange(index, 4) || !answerEnabled[index] || !answerListener) return false;
    // The first press takes all four out before it is reported.
    setAllAnswers(false);
    // A direct call has not gone through the panel, so its buttons are switched off here as well.
    if (Answers* panel = answers()) panel->setTouchEnabled(false);
    int pressed = index;
    // The listener may set another one while it runs, so a copy is called. Its argument points to
    // a local int: the index has to be read during the call and the pointer not kept.
    Callback listener = answerListener;
    listener(&pressed);
    return true;
}

bool QSQuestionScreenCtrl::releasePowerUp(int index) {
    if (!inRange(index, 6) || !powerUpListener) return false;
    PowerUpPress press;
    press.buttonIndex = index;
    // A faded-out power-up is still reported, with isFadedOut at 1, and the listener decides what
    // that means. Like the index of an answer, `press` lives only for the duration of the call.
    press.isFadedOut = isPowerUpFadedOut(index) ? 1 : 0;
    // The player's button takes no second release while the flow handles this one.
    BookmarkButton* button = index < 3 && shown() ? view->getPowerUpButton(index) : nullptr;
    if (button) button->setEnabled(false);
    Callback listener = powerUpListener;
    listener(&press);
    // The listener may have closed the screen, which would leave `button` pointing at a widget
    // that is gone. The view is therefore asked for again before the button is touched.
    if (button && shown()) button->setEnabled(true);
    return true;
}

void QSQuestionScreenCtrl::releaseTutorialOk() {
    QSQuestionScreenView* screen = shown();
    CommonButton* ok = screen ? screen->getButtonPowerUpsTutorialOk() : nullptr;
    // While the overlay fades in or out OK is disabled and the release is ignored. Without a
    // screen there is no button to ask, and the release goes straight to the listener.
    if (ok && !ok->isEnabled()) return;
    if (buttonPowerUpsTutorialOkListener) buttonPowerUpsTutorialOkListener(nullptr);
}

// Size and position fall back to zero without a panel, so callers need no check of their own.
engine::Size QSQuestionScreenCtrl::getAnswerButtonSize(int index) const {
    Answers* panel = answers();
    return panel ? panel->getAnswerButtonSize(index) : engine::Size(0, 0);
}

engine::Vec2 QSQuestionScreenCtrl::getAnswerButtonPosition(int index) const {
    Answers* panel = answers();
    return panel ? panel->getAnswerButtonPosition(index) : engine::Vec2(0, 0);
}

// An index outside 0 to 3 counts as disabled.
bool QSQuestionScreenCtrl::isAnswerEnabled(int index) const { return inRange(index, 4) && answerEnabled[index]; }

bool QSQuestionScreenCtrl::isPowerUpFadedOut(int index) const {
    if (!inRange(index, 6)) return false;
    // The button as shown, when there is one.
    if (QSQuestionScreenView* screen = shown()) return screen->isPowerUpFadedOut(index);
    // The controller's own flag answers only when no view is shown; otherwise the view's state
    // takes precedence, even if the two differ.
    return powerUpFaded[index];
}

void QSQuestionScreenCtrl::hideAnswersPanel() {
    record("hideAnswersPanel()");
    // Only the visibility changes: the answer flags stay as they are, and hidePowerUpsTutorial
    // makes the panel visible again when it slides it in.
    if (Answers* panel = answers()) panel->setVisible(false);
}

}  // namespace zv
