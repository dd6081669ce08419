#pragma once

#include "account/activity/ActivityLogs.h"
#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "account/socket/SocketManger.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/events/EventBus.h"
#include "core/flow/Scenario.h"
#include "app/launch/AppDelegate.h"
#include "core/log/CrashlyticsManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/LaunchedAppFixture.h"
#include "support/FakeGameServer.h"
#include "support/ServedFrames.h"
#include "support/TempDir.h"

#include "engine/network/SocketIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace whole_game_test {

// One press of the player: the question's index, the button pressed (-1:
// none, the question times out) and the id of the answer on it.
struct Press {
    int question = 0;
    int button = -1;
    std::string answerId;
};

// The whole game in this process against the fake game server (the shared
// launched-app fixture): the launch with every standing scenario, the real
// root screen and its transitions, the Java part faked, on the virtual clock
// with the server's latency waited out between frames. The game's events
// and the ends of transitions go to `journal` ("ended <state>").
class WholeGameFixture : public testing_support::LaunchedAppFixture {
protected:
    // A started queue worker stays once the game has used it.
    WholeGameFixture() { idleClientThreads = 2; }

    const std::string& folderPath() const { return folder->path(); }

    // The launch of a player of that profile kind, until home. `whileLoading`
    // runs once the loading screen is in, before the first screen is waited for.
    void launchTo(const char* kind, const char* firstScreen = "HomeScreenState",
                  const std::function<void()>& whileLoading = {}) {
        ASSERT_TRUE(server().setProfileKind(kind));
        launch();
        journalEvents({"game.single.start", "matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended",
                       "matchingScreen.showPictures.usePictures.stop", "matchingScreen.showPictures.usePictures.ended",
                       "quiz.start", "quiz.ended", "show.result.animation", "Network.fail"});
        zv::EventBus::instance()->subscribe("quiz.ended", [this](const zv::Event& event) {
            journal.push_back("points " + std::to_string(event.getData()["playerPoints"].getInt()) + ":" +
                              std::to_string(event.getData()["opponentPoints"].getInt()));
        });
        if (whileLoading) {
            ASSERT_TRUE(runUntil([&] { return noted("ended LoadingScreenState"); }));
            whileLoading();
        }
        ASSERT_TRUE(stepServed([&] { return noted(std::string("ended ") + firstScreen); }));
    }

    zv::QSQuestionScreenCtrl& questionScreen() { return root().getCtrls().qsQuestionScreenCtrl; }
    bool answersOpen() {
        for (int i = 0; i < 4; ++i)
            if (questionScreen().isAnswerEnabled(i)) return true;
        return false;
    }

    // The wheel spins until the game is ready, then once more onto the
    // opponent; that spin's end leads on to the question screen.
    void passTheMatchingScreen(const char* stopEvent, const char* endedEvent) {
        ASSERT_TRUE(stepServed([&] { return noted(stopEvent); }));
        ASSERT_TRUE(stepServed([&] { return noted(endedEvent); }, 20));
        ASSERT_TRUE(stepServed([&] { return noted("ended QSQuestionScreenState"); }));
    }

    // Ten questions: `plan(q)` gives the button type of question q ("R" the
    // right one, "W" the hardest wrong one, "" no press), pressed 0.5 s plus
    // q frames after the answers open.
    // With `picture`, the first question's screen is kept under that name.
    std::vector<Press> playTheQuiz(const std::function<std::string(int)>& plan, const std::string& picture = {}) {
        std::vector<Press> presses;
        for (int q = 0; q < 10; ++q) {
            EXPECT_TRUE(stepServed([&] { return answersOpen() || noted("quiz.ended"); })) << q;
            if (noted("quiz.ended")) break;
            Press press;
            press.question = q;
            const std::string kind = plan(q);
            if (kind.empty()) {
                EXPECT_TRUE(stepServed([&] { return !answersOpen(); }, 30)) << q;
            } else {
                frames(30 + q);
                if (q == 0 && !picture.empty()) screenshot(picture);
                zv::QuestionModel* question = models().getCurrentQuestion();
                press.button = kind == "R" ? question->getRightAnswerIndex() : question->getHardestWrongAnswerIndex();
                press.answerId = question->getIdAnswer(press.button);
                EXPECT_TRUE(questionScreen().pressAnswer(press.button)) << q;
            }
            presses.push_back(press);
            // On to the next question's opening.
            EXPECT_TRUE(stepServed([&] { return !answersOpen(); }, 30)) << q;
        }
        EXPECT_TRUE(stepServed([&] { return noted("quiz.ended"); }, 60));
        return presses;
    }

    // The quiz-log back end's record of this session, parsed.
    rapidjson::Document quizLogs() {
        rapidjson::Document document;
        document.Parse(server().quizLogs(zv::Session::getSid()).c_str());
        return document;
    }
    // Quiz-log files left in the writable folder.
    std::vector<std::string> quizLogFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folderPath())) {
            const std::string name = entry.path().filename().string();
            const bool log = name.rfind("player-quiz-log-", 0) == 0 ||
                             (name.rfind("quiz-log-v2-", 0) == 0 && name != "quiz-log-v2-ids.plist");
            if (log) found.push_back(name);
        }
        return found;
    }

    // Every log item's answer and "clicked" match the presses.
    static void expectLogMatches(const rapidjson::Value& myLog, const std::vector<Press>& presses) {
        const rapidjson::Value& items = myLog["items"];
        ASSERT_EQ(items.Size(), presses.size());
        for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
            EXPECT_EQ(std::string(items[i]["idAnswer"].GetString()), presses[i].answerId) << i;
            EXPECT_EQ(std::string(items[i]["clicked"].GetString()), std::to_string(presses[i].button + 1)) << i;
        }
    }
};

}  // namespace whole_game_test
