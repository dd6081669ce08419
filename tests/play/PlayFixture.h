#pragma once

#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogScenario.h"
#include "game/quiz/QuestionModel.h"
#include "play/PlayerInputScenario.h"
#include "play/PowerUpsScenario.h"
#include "play/QuestionScenario.h"
#include "play/QuizScenario.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "core/services/AudioController.h"
#include "support/EngineFixture.h"

#include "engine/app/AudioEngine.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace play_test {

using zv::ApiObject;

// A quiz of `questions` questions 7001.. with the right answer "100" and
// the six wrong types "201" (C1) to "206" (B2); question q has the
// difficulty q (0 the hardest).
inline std::string quizJson(int questions, const std::string& id = "501") {
    std::string text = R"({"id":)" + id + R"(,"questions":[)";
    for (int q = 0; q < questions; ++q) {
        if (q) text += ",";
        text += R"({"id":)" + std::to_string(7001 + q) + R"(,"questionText":"Which?","difficulty":)" +
                std::to_string(q) + R"(,"answers":{"R":{"id":100,"caption":"right"})";
        int number = 1;
        for (const char* type : {"C1", "C2", "P1", "P2", "B1", "B2"})
            text += std::string(R"(,")") + type + R"(":{"id":")" + std::to_string(200 + number++) +
                    R"(","caption":"wrong"})";
        text += "}}";
    }
    return text + "]}";
}

// One event as the bus delivered it, with its virtual time in seconds
// since the fixture began and a deep copy of its payload.
struct Heard {
    std::string name;
    double at = 0;
    ApiObject data;
};

// The standing play scenarios in the registry's order (quiz flow, question
// flow, player input, power-ups) on a fresh engine and bus, over models of
// the test's own, a journaling question screen and the engine's recording
// sound engine. Every event a quiz publishes is heard, in order.
class PlayFixture : public testing_support::EngineFixture {
protected:
    PlayFixture() {
        zv::EventBus::resetForTesting();
        engine::FileUtils::getInstance()->setSearchPaths({"res/audio"});
        engine::AudioEngine::getInstance()->clearCalls();
        zv::ModelsCtrl::install(&models);
        config()->questionTime = 19.0f;
        zv::Lib::seed(7);
        // Heard before any scenario handles them: in the order published.
        for (const char* name : kHeardEvents) {
            std::string event = name;
            ids.emplace_back(zv::EventBus::instance()->subscribe(event, [this, event](const zv::Event& e) {
                                 Heard heard;
                                 heard.name = event;
                                 heard.at = elapsed();
                                 heard.data = e.getData();
                                 this->heard.push_back(heard);
                             }),
                             event);
        }
        audio = std::make_unique<zv::AudioController>();
        buildFlows();
        start = zv::Lib::getTimestampInMillis();
    }
    ~PlayFixture() override {
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        powerUps.reset();
        input.reset();
        question.reset();
        quiz.reset();
        quizLog.reset();
        zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
        zv::ModelsCtrl::install(nullptr);
        zv::EventBus::resetForTesting();
        config()->questionTime = 19.0f;
    }

    // The standing flows on the journaling screen, in the registry's order.
    void buildFlows() {
        quiz = std::make_unique<zv::QuizScenario>();
        quiz->setQuestionScreen(&screen);
        question = std::make_unique<zv::QuestionScenario>();
        question->setQuestionScreen(&screen);
        question->setAudio(audio.get());
        input = std::make_unique<zv::PlayerInputScenario>();
        input->setQuestionScreen(&screen);
        input->bindListeners();
        powerUps = std::make_unique<zv::PowerUpsScenario>();
        powerUps->setQuestionScreen(&screen);
        powerUps->setAnalytics([this](const std::string& name) { analytics.push_back(name); });
    }

    // The flows again behind a real quiz log, as the registry builds them:
    // the log before the quiz and question flows (player "77", opponent "88").
    void rebuildFlowsWithQuizLog() {
        zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
        powerUps.reset();
        input.reset();
        question.reset();
        quiz.reset();
        zv::QuizLogScenario::Sources sources;
        sources.quizId = [this] { return models.quiz.getId(); };
        sources.playerId = [] { return std::string("77"); };
        sources.opponentId = [] { return std::string("88"); };
        sources.currentQuestion = [this] {
            // The quiz's own question that is on screen.
            for (int q = 0; q < models.quiz.getQuestionsCount(); ++q)
                if (models.quiz.getQuestion(q).get() == models.getCurrentQuestion()) return models.quiz.getQuestion(q);
            return std::shared_ptr<zv::QuestionModel>();
        };
        quizLog = std::make_unique<zv::QuizLogScenario>(sources);
        buildFlows();
    }

    static zv::Config* config() { return zv::Config::getInstance(); }
    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    static ApiObject parsed(const std::string& json) {
        ApiObject data;
        data.parseJSON(json);
        return data;
    }
    uint64_t now() const { return zv::Lib::getTimestampInMillis(); }

    // The game's part: prepares the rules, sets the quiz, starts it.
    void startQuiz(const std::string& json, const char* prepare = "quiz.prepare_for_two_players") {
        models.quiz.set(json);
        publish(prepare);
        publish("quiz.start");
    }
    zv::QuestionModel* current() const { return models.getCurrentQuestion(); }
    int right() const { return current()->getRightAnswerIndex(); }
    int wrong() const { return current()->getHardestWrongAnswerIndex(); }

    // An opponent's answer on `button` now.
    void opponentAnswers(int button) {
        ApiObject answer;
        answer["idAnswer"] = current()->getIdAnswer(button);
        answer["buttonIndex"] = button;
        answer["timestamp"] = static_cast<unsigned long long>(now());
        publish("question.opponent_answered", answer);
    }

    // Names heard, in order, optionally only from `from` on.
    std::vector<std::string> names(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < heard.size(); ++i) out.push_back(heard[i].name);
        return out;
    }
    std::vector<const Heard*> all(const std::string& name) const {
        std::vector<const Heard*> out;
        for (const Heard& h : heard)
            if (h.name == name) out.push_back(&h);
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(all(name).size()); }
    // Files of the sounds played, in order.
    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls())
            if (call.op == engine::AudioEngine::Op::PLAY_EFFECT) out.push_back(call.path);
        return out;
    }
    // Whether the ticking sound played and none of it plays any more.
    static bool tickingStopped() {
        bool played = false;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls()) {
            if (call.op != engine::AudioEngine::Op::PLAY_EFFECT || call.path != "Ticking - 5s.wav") continue;
            played = true;
            if (engine::AudioEngine::getInstance()->isEffectPlaying(call.id)) return false;
        }
        return played;
    }
    bool journalHas(const std::string& line) const {
        for (const std::string& entry : screen.getJournal())
            if (entry == line) return true;
        return false;
    }
    // Runs frames until `name` has been heard `times` times in all, at most
    // `seconds` of virtual time; false when it was not.
    bool runUntil(const std::string& name, int times = 1, double seconds = 30) {
        const double end = elapsed() + seconds;
        while (count(name) < times && elapsed() < end) step();
        return count(name) >= times;
    }

    static constexpr const char* kHeardEvents[] = {
        "quiz.start", "quiz.switch_first_question", "quiz.switch_next_question", "quiz.question_inited",
        "question.start", "question.started", "question.show", "question.hourglass.start",
        "question.hourglass.stop", "question.hourglass.wiggle", "question.hourglass.wiggle_twice",
        "question.disable_answer", "question.timeout", "question.player_answered", "question.opponent_answered",
        "question.opponent_no_answer", "question.state_error", "question.player_answered_opponent_not",
        "question.opponent_answered_player_not", "question.opponent_no_answer_player_not",
        "question.question_ended_by_player_answer", "question.question_ended_by_opponent_answer",
        "question.question_ended_by_opponent_no_answer", "question.timeout_on_player_answer",
        "question.timeout_on_opponent_answer", "question.timeout_both_not_answered",
        "question.show_player_answer_line", "question.show_opponent_answer_line",
        "question.show_opponent_avatar_border_glow", "question.opponent_answer_line_shown", "sound.play_ticking",
        "sound.stop_play_ticking", "question.calc_result", "question.show_result", "question.hide",
        "question.ended", "quiz.ended", "question.player.powerup", "question.player.powerup.copy_cat",
        "question.player.powerup.double_down", "question.opponent.powerup", "question.opponent.powerup.double_down",
        "opponent.powerup.request", "opponent.powerup.copy_cat.request.player_is_already_copy_cating",
        "question.log_opponent_answer", "question.log_opponent_powerup", "player.powerup.remove2.request",
        "player.powerup.copy_cat.request", "player.powerup.double_down.request", "opponent.powerup.remove2.request",
        "opponent.powerup.copy_cat.request", "opponent.powerup.double_down.request",
    };

    zv::ModelsCtrl models;
    zv::QSQuestionScreenCtrl screen;
    std::unique_ptr<zv::AudioController> audio;
    std::unique_ptr<zv::QuizLogScenario> quizLog;  // only when rebuilt with one
    std::unique_ptr<zv::QuizScenario> quiz;
    std::unique_ptr<zv::QuestionScenario> question;
    std::unique_ptr<zv::PlayerInputScenario> input;
    std::unique_ptr<zv::PowerUpsScenario> powerUps;
    std::vector<std::string> analytics;
    std::vector<Heard> heard;
    std::vector<std::pair<int64_t, std::string>> ids;
    uint64_t start = 0;
};

}  // namespace play_test
