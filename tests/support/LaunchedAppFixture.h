#pragma once

#include "account/activity/ActivityLogs.h"
#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "account/socket/SocketManger.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "app/AppScenario.h"
#include "app/Scenarios.h"
#include "app/launch/AppDelegate.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/events/EventBus.h"
#include "core/log/CrashlyticsManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "game/models/ModelsCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/ServedFrames.h"
#include "support/TempDir.h"

#include "engine/network/SocketIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The game launched in this process as the phone launches it, against the
// fake game server: a fresh engine, bus, root screen and writable folder per
// test, an app controller of the test's own with every standing scenario,
// the process's server facade and the Java part faked (native alerts are
// noted in `alerts` as "title|message"). One server serves every suite of
// the process that builds on this: the process's server facade keeps the
// descriptions it loaded, so they are forgotten around each test. Bus events
// asked for with `journalEvents` and the ends of transitions ("ended
// <state>") go to `journal`.
class LaunchedAppFixture : public EngineFixture {
protected:
    using HttpClient = zv::network::newclass::HttpClient;

    static void SetUpTestSuite() {
        if (server_) return;
        server_ = new FakeGameServer();
        testing::AddGlobalTestEnvironment(new ServerStop);
    }

    void SetUp() override {
        ASSERT_TRUE(server().isRunning()) << server().startError();
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(server().socketReset());
        ASSERT_TRUE(server().setProfileKind("new-guest"));
        // A folder of its own: a case run again in one test is a new installation.
        folder = std::make_unique<TempDir>();
        zv::Api::getInstance()->forgetDescriptions();
        engine::FileUtils::getInstance()->setWritablePath(folder->path());
        journal.clear();
        alerts.clear();
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        freshProcess();
        java.answerActivity();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
                    "Ljava/lang/String;",
                    [this](const platform::JavaArgs& args) {
                        alerts.push_back((args.size() > 0 ? args[0].asString() : std::string()) + "|" +
                                         (args.size() > 1 ? args[1].asString() : std::string()));
                        return platform::JavaValue::string("alert-" + std::to_string(alerts.size()));
                    });
        HttpClient* client = HttpClient::getInstance();
        client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
        client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
        client->setSSLVerification(server().caFile());
        engine::UserDefault::getInstance()->setStringForKey(zv::AppDelegate::kServerAddressKey, server().address());
        savedSocketSettings = zv::SocketManger::settings();
        zv::SocketManger::settings() = {"wss", server().socketPort(), server().socketKey()};
        zv::EventBus::instance()->subscribe("screens.makeTransition.ended", [this](const zv::Event& event) {
            journal.push_back("ended " + event.getData()["to"].getString());
        });
    }

    void TearDown() override {
        HttpClient::getInstance()->cancelAllRunningRequests();
        settle();
        engine::network::SocketIO::getInstance()->shutdown();
        step();
        zv::SocketManger::settings() = savedSocketSettings;
        delegate.reset();
        owner.reset();
        platform::clearJavaCallbackHandlers();
        HttpClient::destroyInstance();
        waitFor([] { return HttpClient::getLiveInstanceCount() == 0; }, std::chrono::seconds(20));
        freshProcess();
        zv::Api::getInstance()->forgetDescriptions();
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
    }

    // The bus events, by name, that go to `journal` as they are published.
    void journalEvents(std::initializer_list<const char*> names) {
        for (const char* name : names)
            zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                journal.push_back(event.getName());
            });
    }

    // The events of the start-up chain, its failures and resets and of the
    // games it starts.
    void journalChainEvents() {
        journalEvents({"app.init.ended", "game.single.setup", "game.single.start", "Network.fail",
                       "network.block.reconnect.button", "network.unblock.reconnect.button", "app.started",
                       "app.reinit", "clear.on.resume", "not.clear.on.resume", "skip.question.after.pause",
                       "websocket.reconect", "game.with.friend.setup", "game.with.friend.startnew",
                       "game.with.friend.show_results.from_notification_open_app"});
    }

    // What a new process reads again from the writable folder.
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

    // The launch as the platform runs it, with the test's app controller.
    void launch() {
        owner = std::make_unique<InstalledAppCtrl>(*zv::Api::getInstance());
        zv::LaunchHooks hooks;
        hooks.buildAppController = [this] { owner->app.buildScenarios(); };
        hooks.installKeyListener = [] { zv::ZVKeyboardCtrl::getInstance()->init(); };
        delegate = std::make_unique<zv::AppDelegate>(hooks, server().caFile());
        ASSERT_EQ(delegate->run(nullptr), 0);
    }

    // Frames on the virtual clock, with real time for the server between
    // them, until `done` holds; bounded in frames (about 40 virtual s).
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2400) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until `done` holds, the server's latency waited out (ServedFrames.h).
    bool stepServed(const std::function<bool()>& done, double virtualSeconds = 120) {
        return testing_support::stepServed(*this, done, virtualSeconds);
    }
    bool noted(const std::string& entry) const { return count(entry) > 0; }
    int count(const std::string& entry) const {
        int found = 0;
        for (const auto& seen : journal) found += seen == entry ? 1 : 0;
        return found;
    }
    bool reached(const std::string& state) {
        return runUntil([&] { return noted("ended " + state); });
    }
    // Until every transfer has ended and its reply has run.
    bool settle() {
        return waitFor([this] { return HttpClient::getInstance()->getThreadCount() <= idleClientThreads; },
                       std::chrono::seconds(20));
    }

    static FakeGameServer& server() { return *server_; }
    zv::ModelsCtrl& models() { return owner->models; }
    zv::AppScenario& app() { return owner->app.getScenarios()->appScenario; }
    zv::AppScreen& root() { return *zv::AppScreenCtrl::getInstance()->get(); }

    // The client's threads when no transfer runs: its own, and the queue
    // worker once a game has started it.
    int idleClientThreads = 1;
    std::unique_ptr<TempDir> folder;
    FakeJava java;
    std::unique_ptr<InstalledAppCtrl> owner;
    std::unique_ptr<zv::AppDelegate> delegate;
    std::vector<std::string> journal;
    std::vector<std::string> alerts;
    zv::SocketManger::Settings savedSocketSettings;

private:
    class ServerStop : public testing::Environment {
    public:
        void TearDown() override {
            delete server_;
            server_ = nullptr;
        }
    };
    static inline FakeGameServer* server_ = nullptr;
};

}  // namespace testing_support
