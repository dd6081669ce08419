#pragma once

#include "account/avatars/AvatarModel.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Files.h"
#include "core/events/EventBus.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "support/ServerFixture.h"
#include "support/TestImages.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game_test {

// The events of one name published while it lives.
class Recording {
public:
    Recording(const std::string& name, std::function<void()> onEvent) : name_(name) {
        id_ = zv::EventBus::instance()->subscribe(name, [this, onEvent](const zv::Event& event) {
            zv::ApiObject copy;
            copy = event.getData();
            events.push_back(copy);
            if (onEvent) onEvent();
        });
    }
    ~Recording() { zv::EventBus::instance()->unsubscribe(id_, name_); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::vector<zv::ApiObject> events;

private:
    std::string name_;
    int64_t id_ = 0;
};

// The fake game server with a session on it, the game's API facade loaded
// from it, the quiz stock read from this test's fresh writable folder and
// calling through that facade, and the network-failure reports recorded.
class GameServerFixture : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        client->failCallback = [this](int code) { reported.push_back(code); };
        api.setServerAddress(server.address());
        api.setFailListener([this](void*) { ++failures; });
        bool loaded = false;
        api.init([&loaded](void*) { loaded = true; }, {});
        ASSERT_TRUE(waitFor([&] { return loaded; }, std::chrono::seconds(20)));
        zv::ApiObject args;
        args["deviceType"] = "iphone5";
        api.call("Auth", "createSession", args, [this](const zv::ApiObject& result) { sid = result.getString(); }, {});
        ASSERT_TRUE(waitFor([&] { return !sid.empty(); }, std::chrono::seconds(20)));
        zv::Session::resetForTests();
        session = std::make_unique<zv::Session>(api);
        session->set(R"({"sid":")" + sid + R"("})");
        zv::AvatarModel::resetForTests();
        zv::CachedQuizzesCtrl::resetForTests();
        stock()->setApi(&api);
        zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(server.reset());
    }

    void TearDown() override {
        settle();
        pump();
        zv::CachedQuizzesCtrl::resetForTests();
        zv::AvatarModel::resetForTests();
        zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
        session.reset();
        zv::Session::resetForTests();
        // What the pictures left in the engine's caches goes before the leak check.
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        ServerFixture::TearDown();
    }

    zv::CachedQuizzesCtrl* stock() { return zv::CachedQuizzesCtrl::getInstance(); }

    // Records the events of that name until it goes; `onEvent` (may be
    // empty) runs after each.
    static std::unique_ptr<Recording> record(const std::string& name, std::function<void()> onEvent = {}) {
        return std::make_unique<Recording>(name, std::move(onEvent));
    }

    // A picture of the server's players' folder, and its request path.
    std::string picture(const std::string& name) const { return server.url(picturePath(name)); }
    static std::string picturePath(const std::string& name) { return "/pictures/iphone5/" + name; }
    // Paths of the picture requests the server received, in order.
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests())
            if (request.path.rfind("/pictures/", 0) == 0) paths.push_back(request.path);
        return paths;
    }

    // This session's state on the server, parsed.
    rapidjson::Document state() const {
        rapidjson::Document document;
        document.Parse(server.sessionState(sid).c_str());
        return document;
    }

    bool inStock(const std::string& name) const {
        return std::filesystem::exists(writablePath() + "/" + zv::CachedQuizzesCtrl::kFolder + "/" + name);
    }
    // A decodable picture in the stock's folder, as an earlier download left it.
    void stockPicture(const std::string& name) {
        const test_images::Bytes jpeg = test_images::makeJpeg(8, 8, false);
        const std::string text(jpeg.begin(), jpeg.end());
        ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile(text, std::string(zv::CachedQuizzesCtrl::kFolder) +
                                                                         "/" + name));
    }

    // One quiz logged as a single game logs it; `answers` are (question id,
    // answer id) pairs.
    static void logQuiz(const std::string& quiz, const std::vector<std::pair<std::string, std::string>>& answers) {
        zv::newclass::QuizLog header;
        header.clear(quiz);
        header.set("u1", "p101", "15000");
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quiz, "u1");
        theirs.clear(quiz, "p101");
        theirs.spareFileOf("u1");
        uint64_t start = 1700000000000ULL;
        for (const auto& [question, answer] : answers) {
            for (zv::PlayerQuizLog* log : {&mine, &theirs}) log->logQuestion(question, start);
            mine.logAnswer(answer, 0, start + 2000);
            start += 10000;
        }
    }

    // An id of a server record (a JSON integer or text) as the game's text.
    static std::string idText(const rapidjson::Value& id) {
        return id.IsString() ? id.GetString() : std::to_string(id.GetInt64());
    }
    // A quiz the server handed out (`game`, its game reply), logged as the
    // game logs it: every question shown with the combo "C1P1B1" and its
    // ids, and `answers` the answer types ("R", "C1", "P1", "B1") the player
    // gave the first questions, each 2 s after its question's start.
    static void logServerQuiz(const rapidjson::Value& game, const std::string& player, const std::string& opponent,
                              const std::vector<std::string>& answers) {
        const std::string quiz = idText(game["quiz"]["id"]);
        zv::newclass::QuizLog header;
        header.clear(quiz);
        header.set(player, opponent, std::to_string(game["timeout"].GetInt()));
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quiz, player);
        theirs.clear(quiz, opponent);
        theirs.spareFileOf(player);
        uint64_t start = 1700000000000ULL;
        const rapidjson::Value& questions = game["quiz"]["questions"];
        for (rapidjson::SizeType q = 0; q < questions.Size(); ++q) {
            const rapidjson::Value& shown = questions[q]["answers"];
            zv::ApiObject ids;
            ids.setArray();
            for (const char* type : {"C1", "P1", "B1"}) ids.pushBack(idText(shown[type]["id"]));
            for (zv::PlayerQuizLog* log : {&mine, &theirs}) {
                log->logQuestion(idText(questions[q]["id"]), start);
                log->logAnswerCombo("C1P1B1");
                log->logAnswersComboIds(ids);
                log->logExplanationDisplayedTime(4000);
            }
            if (q < answers.size()) mine.logAnswer(idText(shown[answers[q].c_str()]["id"]), 1, start + 2000);
            start += 30000;
        }
    }

    zv::Api api;
    std::unique_ptr<zv::Session> session;
    std::string sid;
    int failures = 0;
    std::vector<int> reported;
};

}  // namespace game_test
