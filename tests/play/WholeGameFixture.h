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
#include "support/EngineFixture.h"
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

// The whole game in this process against the fake game server: the launch
// with every standing scenario, the real root screen and its transitions,
// the Java part faked, on the virtual clock with the server's latency
// waited out between frames. One server serves the process, since the
// process's server facade keeps the descriptions it loaded first. Events
// and the ends of transitions go to `journal` ("ended <state>").
class WholeGameFixture : public testing_support::EngineFixture {
protected:
    using Client = zv::network::newclass::HttpClient;

    static void SetUpTestSuite() {
        if (server_) return;
        server_ = new testing_support::FakeGameServer();
        testing::AddGlobalTestEnvironment(new ServerStop);
    }
    class ServerStop : public testing::Environment {
    public:
        void TearDown() override {
            delete server_;
            server_ = nullptr;
        }
    };

    void SetUp() override {
        ASSERT_TRUE(server().isRunning()) << server().startError();
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(server().socketReset());
        folder = std::make_unique<testing_support::TempDir>();
        engine::FileUtils::getInstance()->setWritablePath(folder->path());
        client = Client::getInstance();
        client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
        client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
        client->setSSLVerification(server().caFile());
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        freshProcess();
        java.answerActivity();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
                    "Ljava/lang/String;",
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[0].asString() + "|" + args[1].asString());
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        engine::UserDefault::getInstance()->setStringForKey(zv::AppDelegate::kServerAddressKey, server().address());
        savedSocketSettings = zv::SocketManger::settings();
        zv::SocketManger::settings() = {"wss", server().socketPort(), server().socketKey()};
    }

    void TearDown() override {
        client->cancelAllRunningRequests();
        settle();
        engine::network::SocketIO::getInstance()->shutdown();
        step();
        zv::SocketManger::settings() = savedSocketSettings;
        recorder.reset();
        delegate.reset();
        owner.reset();
        platform::clearJavaCallbackHandlers();
        freshProcess();
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        Client::destroyInstance();
        waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20));
        ASSERT_TRUE(server().setProfileKind("new-guest"));
    }

    static testing_support::FakeGameServer& server() { return *server_; }
    const std::string& folderPath() const { return folder->path(); }
    bool stepServed(const std::function<bool()>& done, double virtualSeconds = 120) {
        return testing_support::stepServed(*this, done, virtualSeconds);
    }

    static void freshProcess() {
        engine::UserDefault::getInstance()->reload();
        zv::DataStore::getInstance()->reload();
        zv::Config::getInstance()->reloadStoredSettings();
        zv::Session::resetForTests();
        zv::ActivityLogs::resetForTests();
        zv::AvatarModel::resetForTests();
        zv::FeedLoggerCtrl::resetForTests();
        // The quiz stock and its pictures' folder in this test's writable folder.
        zv::CachedQuizzesCtrl::resetForTests();
        CrashlyticsManager::resetForTests();
    }

    // The launch of a player of that profile kind, until home.
    void launchTo(const char* kind, const char* firstScreen = "HomeScreenState") {
        ASSERT_TRUE(server().setProfileKind(kind));
        owner = std::make_unique<testing_support::InstalledAppCtrl>(*zv::Api::getInstance());
        zv::LaunchHooks hooks;
        hooks.buildAppController = [this] { owner->app.buildScenarios(); };
        hooks.installKeyListener = [] { zv::ZVKeyboardCtrl::getInstance()->init(); };
        delegate = std::make_unique<zv::AppDelegate>(hooks, server().caFile());
        ASSERT_EQ(delegate->run(nullptr), 0);
        recorder = std::make_unique<Recorder>(journal);
        ASSERT_TRUE(stepServed([&] { return noted(std::string("ended ") + firstScreen); }));
    }

    bool noted(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    // Until every transfer has ended and its reply has run (a started queue
    // worker stays).
    bool settle() {
        return waitFor([this] { return client->getThreadCount() <= 2; }, std::chrono::seconds(20));
    }

    zv::ModelsCtrl& models() { return owner->models; }
    zv::AppScreen& root() { return *zv::AppScreenCtrl::getInstance()->get(); }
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

    class Recorder : public zv::Scenario {
    public:
        explicit Recorder(std::vector<std::string>& journal) {
            for (const char* name :
                 {"game.single.start", "matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended",
                  "matchingScreen.showPictures.usePictures.stop", "matchingScreen.showPictures.usePictures.ended",
                  "quiz.start", "quiz.ended", "show.result.animation", "Network.fail"})
                on(name, [&journal, name](const zv::Event& event) {
                    journal.push_back(name);
                    if (std::string(name) == "quiz.ended")
                        journal.push_back("points " + std::to_string(event.getData()["playerPoints"].getInt()) + ":" +
                                          std::to_string(event.getData()["opponentPoints"].getInt()));
                });
            on("screens.makeTransition.ended", [&journal](const zv::Event& event) {
                journal.push_back("ended " + event.getData()["to"].getString());
            });
        }
    };

    static inline testing_support::FakeGameServer* server_ = nullptr;
    std::unique_ptr<testing_support::TempDir> folder;
    Client* client = nullptr;
    testing_support::FakeJava java;
    std::unique_ptr<testing_support::InstalledAppCtrl> owner;
    std::unique_ptr<zv::AppDelegate> delegate;
    std::unique_ptr<Recorder> recorder;
    std::vector<std::string> journal;
    std::vector<std::string> dialogs;
    zv::SocketManger::Settings savedSocketSettings;
};

}  // namespace whole_game_test
