#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "screens/framework/ScreenCtrl.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Answers;
class PlayersPanel;
class QSQuestionScreenView;
class QuestionModel;

// What the power-up listener gets the address of, valid during the call.
struct PowerUpPress {
    int32_t buttonIndex = 0;  // 0-2 the player's, 3-5 the opponent's
    int32_t isFadedOut = 0;   // 1 when the button showed its faded icon
};

// The controller of QSQuestionScreenView: the game flows' entry into the
// question screen. Each operation writes one line, "name(arguments)", to a
// journal, keeps the answers' and power-ups' touch state so that presses
// behave the same with or without a screen (answers take presses only while
// enabled, the first press turns all four off until the next question is
// shown), and drives the view's widgets while the screen is on. Without a
// screen ever bound, completion callbacks run on the next frame, never
// inside the call; once the bound screen has been removed, operations touch
// nothing and call nothing back. Main thread only.
class QSQuestionScreenCtrl : public ScreenCtrl {
public:
    // The marker a player leaves on an answer button.
    enum AnswerButtonMarker { kMarkerNone = 1, kMarkerChosen = 2, kMarkerWrong = 3, kMarkerRight = 4 };
    // One item of the question counter.
    enum QuestionCounterState { kCounterRight = 2, kCounterWrong = 3, kCounterCurrent = 4 };

    void init(ScreenView* view) override;
    void deinit() override;
    void setEnabled(bool enabled) override;
    void setAnswerListener(const Callback& listener);
    void setPowerUpListener(Callback listener);
    void setButtonPowerUpsTutorialOkListener(Callback listener);

    void showQuestion(QuestionModel& question);
    void hideQuestion(const Callback& done);
    void setAnswersTouchEnabled(bool enabled);
    void accentAnswer(int index);
    void disableAnswer(int index);
    void showPlayer1Marker(int index, AnswerButtonMarker marker);
    void showPlayer2Marker(int index, AnswerButtonMarker marker);
    void showQuestionActiveMarker(int index);
    void showQuestionMarker(int index, QuestionCounterState state);
    void showImage(const std::string& path);
    void showTextOnImage(std::string text);
    void hideTextOnImage();
    void showAlertInTV(const std::string& text);

    void setLeftPlayerAvatar(const std::string& path);
    void setLeftPlayerLevel(const std::string& level);
    void showLeftPlayerNickname(const std::string& nickname);
    void showRightPlayerNickname(const std::string& nickname);
    void setLeftPlayerScore(const std::string& text);
    void setRightPlayerScore(const std::string& text);
    void showLeftPlayerScore(const std::string& text);
    void showRightPlayerScore(const std::string& text);
    void setRightPlayerScoreVisible(bool visible);
    void showRightPlayerBorderGlow();
    void showLeftPlayerAnswerWithAnswerLine(int index);
    void hideAnswerLineFromLeftPlayer();
    void showRightPlayerAnswerLine(int index, const Callback& done);

    void setTimer(int milliseconds);
    void runTimer();
    void pauseTimer();
    void resetTimer();
    void wiggleHourglass(double duration);
    void wiggleTwiceHourglass(double duration);

    void showLeftPowerUps();
    void hideLeftPowerUps(Callback done);
    void hideRightPowerUps(Callback done);
    // Hides the power-up buttons still shown.
    void setLeftPowerUpsHidden();
    void showPowerUp(int index, Callback done);
    void setPowerUpEnabled(int index, bool enabled);
    void setPowerUpFadedOut(int index, bool fadedOut);
    void showPowerUpsTutorial();
    void hidePowerUpsTutorial();
    // Out of sight until hidePowerUpsTutorial() slides it back in.
    void hideAnswersPanel();

    // A touch on answer button `index` (0-3): true when it reached the
    // answer listener.
    bool pressAnswer(int index);
    // A release of power-up button `index` (0-5): true when it reached the
    // power-up listener.
    bool releasePowerUp(int index);
    // The tutorial's OK button released.
    void releaseTutorialOk();

    // Zero while the screen is off or for an index outside 0-3.
    engine::Size getAnswerButtonSize(int index) const;
    engine::Vec2 getAnswerButtonPosition(int index) const;

    bool isAnswerEnabled(int index) const;
    // As the button shows it while the screen is on, else as last set.
    bool isPowerUpFadedOut(int index) const;
    int getSetLeftPowerUpsHiddenCount() const { return setLeftPowerUpsHiddenCount; }

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    void record(const std::string& line);
    // `done` on the next frame, when set.
    static void later(const Callback& done);
    void setAllAnswers(bool enabled);
    // The widgets while the screen is on, else null.
    QSQuestionScreenView* shown() const;
    Answers* answers() const;
    PlayersPanel* players() const;
    // `done` as this screen calls back: on the next frame without a screen,
    // never once the screen went.
    void finish(const Callback& done) const;

    QSQuestionScreenView* view = nullptr;
    bool screenGone = false;

    Callback answerListener;
    Callback powerUpListener;
    Callback buttonPowerUpsTutorialOkListener;
    std::array<bool, 4> answerEnabled{};
    std::array<bool, 6> powerUpFaded{};
    std::vector<std::string> journal;
    int setLeftPowerUpsHiddenCount = 0;
};

}  // namespace zv
