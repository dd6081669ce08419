#pragma once

namespace zv {

// Counts the questions of a quiz and keeps both sides' point totals.
class QuizLogic {
public:
    explicit QuizLogic(int questionCount) : questionCount_(questionCount) {}

    // A new quiz: nothing started, both totals 0; the count stays.
    void reset() {
        startedQuestions_ = 0;
        playerTotal_ = 0;
        opponentTotal_ = 0;
    }
    // False once every question of the quiz was started.
    bool startNextQuestion() {
        if (startedQuestions_ >= questionCount_) return false;
        ++startedQuestions_;
        return true;
    }
    void addPlayersPoints(int player, int opponent) {
        playerTotal_ += player;
        opponentTotal_ += opponent;
    }
    void getPlayersPoints(int& player, int& opponent) const {
        player = playerTotal_;
        opponent = opponentTotal_;
    }

private:
    int questionCount_;
    int startedQuestions_ = 0;
    int playerTotal_ = 0;
    int opponentTotal_ = 0;
};

}  // namespace zv
