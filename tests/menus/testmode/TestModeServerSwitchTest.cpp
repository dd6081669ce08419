/*
 * Runs the whole game in one process against two fake servers, to show that the server saved in
 * the test mode is the one the next launch uses for both requests and the push channel. A restart
 * is acted out by shutDown() followed by relaunch(), which calls freshProcess() to make the
 * singletons forget their state and then launch() to build the app again. The writable folder
 * stays the same, so the stored settings carry the choice across. The server list and socket
 * settings are static, so they are saved in SetUp and restored in TearDown.
 */
#include "account/activity/ActivityLogs.h"
#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "account/socket/SocketManger.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/events/EventBus.h"
#include "app/launch/AppDelegate.h"
#include "core/log/CrashlyticsManager.h"
#include "menus/TestModeScreenView.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/TempDir.h"

#include "engine/network/SocketIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "platform/JavaCallbacks.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using HttpClient = zv::network::newclass::HttpClient;

// The game launched in this process against the first of two fake game
// servers; a restart tears the app controller down and launches again from
// the same writable folder, reading the stored settings anew as a new
// process would.
class TestModeServerSwitchTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(first.isRunning()) << first.startError();
        ASSERT_TRUE(second.isRunning()) << second.startError();
        // Both servers start with an authorised profile, so either launch can log in and open the
        // push channel.
        for (testing_support::FakeGameServer* server : {&first, &second}) {
            ASSERT_TRUE(server->reset());
            ASSERT_TRUE(server->setProfileKind("authorised"));
        }
        // Each server has a CA of its own: one bundle trusts both.
        caBundle = folder.file("ca-bundle.pem");
        {
            std::ofstream out(caBundle);
            // The newline after each certificate keeps two PEM blocks apart even if a file does
            // not end with one.
            for (const std::string& ca : {first.caFile(), second.caFile()}) out << std::ifstream(ca).rdbuf() << "\n";
        }
        // The folder is set before freshProcess(), so the stores reload from the test's own empty
        // directory. The first server's address is written after that reload and is what the first
        // launch reads.
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        savedServers = zv::TestModeScreenView::serversSetting();
        zv::TestModeScreenView::serversSetting() = {first.address(), second.address()};
        savedSocketSettings = zv::SocketManger::settings();
        zv::SocketManger::settings() = {"wss", first.socketPort(), first.socketKey()};
        freshProcess();
        engine::UserDefault::getInstance()->setStringForKey(zv::AppDelegate::kServerAddressKey, first.address());
    }

    void TearDown() override {
        // The app is shut down while the test's settings still hold. They are put back next, and
        // the last freshProcess() clears what the singletons remember of this test.
        shutDown();
        zv::SocketManger::settings() = savedSocketSettings;
        zv::TestModeScreenView::serversSetting() = savedServers;
        freshProcess();
    }

    // What a new process reads again from the writable folder.
    void freshProcess() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        engine::UserDefault::getInstance()->reload();
        zv::DataStore::getInstance()->reload();
        zv::Config::getInstance()->reloadStoredSettings();
        zv::Api::getInstance()->forgetDescriptions();
        zv::Session::resetForTests();
        zv::ActivityLogs::resetForTests();
        zv::AvatarModel::resetForTests();
        zv::FeedLoggerCtrl::resetForTests();
        CrashlyticsManager::resetForTests();
    }

    // Builds the app in the order a start needs: the HTTP client gets its timeouts and
    // certificates before anything can send a request, and owner exists before the delegate runs,
    // because the hook uses owner->app. The client is configured at every launch since shutDown()
    // destroys the previous one.
    void launch() {
        java.answerActivity();
        HttpClient* client = HttpClient::getInstance();
        client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
        client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
        client->setSSLVerification(caBundle);
        owner = std::make_unique<testing_support::InstalledAppCtrl>(*zv::Api::getInstance());
        zv::LaunchHooks hooks;
        hooks.buildAppController = [this] { owner->app.buildScenarios(); };
        hooks.installKeyListener = [] { zv::ZVKeyboardCtrl::getInstance()->init(); };
        delegate = std::make_unique<zv::AppDelegate>(hooks, caBundle);
        ASSERT_EQ(delegate->run(nullptr), 0);
        // Cleared for each launch, or the second wait would end at once on the first launch's
        // value. The subscription is made again too, because freshProcess() resets the event bus.
        // It follows run(), so the tests count on initialisation ending in a later frame.
        ended = false;
        zv::EventBus::instance()->subscribe("app.init.ended", [this](const zv::Event&) { ended = true; });
    }

    // The app controller and its transfers gone, as at the end of a process.
    void shutDown() {
        // Transfers are cancelled and their threads awaited before the objects they may report to
        // are destroyed.
        HttpClient::getInstance()->cancelAllRunningRequests();
        waitFor([] { return HttpClient::getInstance()->getThreadCount() == 1; }, std::chrono::seconds(20));
        engine::network::SocketIO::getInstance()->shutdown();
        step();
        // The delegate goes first, the reverse of launch(), as the hooks given to it reach into
        // owner.
        delegate.reset();
        owner.reset();
        platform::clearJavaCallbackHandlers();
        HttpClient::destroyInstance();
        // Waiting for the live count to reach zero makes sure that no old client is left when the
        // next launch creates its own.
        waitFor([] { return HttpClient::getLiveInstanceCount() == 0; }, std::chrono::seconds(20));
    }

    // A new process after shutDown. The channel's host comes from the stored
    // server address; its port is a deployment setting, and the two servers
    // here share 127.0.0.1, so the port of the server chosen goes with it.
    void relaunch(const testing_support::FakeGameServer& server) {
        freshProcess();
        zv::SocketManger::settings() = {"wss", server.socketPort(), server.socketKey()};
        launch();
    }

    // Frames on the virtual clock with real time for the servers between
    // them; bounded (about 40 virtual s).
    bool runUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the final frame still counts. The sleeps
        // alone give the servers at least 2400 x 2 ms = 4.8 real seconds.
        for (int frame = 0; frame < 2400; ++frame) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    static size_t acceptedSubscriptions(const testing_support::FakeGameServer& server) {
        size_t accepted = 0;
        // The second value of an attempt tells whether the server accepted it. The test waits for
        // accepted ones, but uses the full number of attempts to show that a server was not
        // contacted.
        for (const auto& attempt : server.socketSubscriptionAttempts())
            if (attempt.second) ++accepted;
        return accepted;
    }

    // Looked up at every call and not kept, because freshProcess() resets AppScreenCtrl between
    // two launches.
    zv::AppScreen& root() { return *zv::AppScreenCtrl::getInstance()->get(); }
    zv::TestModeScreenView& view() { return root().getViews().testModeScreenView; }
    void tapOn(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // Members are destroyed in reverse order, so the servers and the folder outlive the app that
    // uses them.
    testing_support::FakeGameServer first;
    testing_support::FakeGameServer second;
    testing_support::TempDir folder;
    std::string caBundle;
    testing_support::FakeJava java;
    std::unique_ptr<testing_support::InstalledAppCtrl> owner;
    std::unique_ptr<zv::AppDelegate> delegate;
    bool ended = false;
    std::vector<std::string> savedServers;
    zv::SocketManger::Settings savedSocketSettings;
};

TEST_F(TestModeServerSwitchTest, TheSecondServerChosenAndSavedIsTheOneTheNextLaunchTalksTo) {
    launch();
    ASSERT_TRUE(runUntil([this] { return ended; }));
    EXPECT_GE(first.count("Auth.getMyProfile"), 1u);
    EXPECT_EQ(second.requests().size(), 0u);
    // The push channel follows the server too.
    ASSERT_TRUE(runUntil([this] { return acceptedSubscriptions(first) >= 1; }));
    EXPECT_EQ(second.socketSubscriptionAttempts().size(), 0u);

    root().getCtrls().testModeScreenCtrl.show();
    EXPECT_EQ(view().serverGroup->getSelectedButtonIndex(), 0);
    ASSERT_EQ(view().serverGroup->getNumberOfRadioButtons(), 2u);
    // The choice is made by tapping the radio button and not by setting its index, so
    // selectedServer must be updated by the view's own handler.
    tapOn(view().serverGroup->getRadioButtonByIndex(1));
    EXPECT_EQ(view().selectedServer, 1);
    tapOn(view().saveButton);
    EXPECT_FALSE(root().getCtrls().testModeScreenCtrl.isShown());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(zv::AppDelegate::kServerAddressKey),
              second.address());
    // A changed server drops the old session.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("zV.session", "unset"), "");

    // What the first launch still loads ends with its process.
    shutDown();
    // Counted after the shutdown, so anything above these numbers was sent to the first server by
    // the second launch.
    const size_t firstBefore = first.requests().size();
    const size_t firstSubscriptionsBefore = first.socketSubscriptionAttempts().size();
    // The server notices the closed connection some time after the client lets go, so frames run
    // until it reports none. Otherwise the later check for zero connections could still see the
    // old one.
    ASSERT_TRUE(runUntil([this] { return first.socketConnectedCount() == 0; })) << "the old channel closed";
    relaunch(second);
    ASSERT_TRUE(runUntil([this] { return ended; }));
    ASSERT_TRUE(runUntil([this] { return acceptedSubscriptions(second) >= 1; }));
    EXPECT_EQ(second.socketConnectedCount(), 1u);
    EXPECT_EQ(first.socketConnectedCount(), 0u);
    EXPECT_EQ(first.socketSubscriptionAttempts().size(), firstSubscriptionsBefore);
    {
        const auto seen = first.requests();
        std::string late;
        // The targets of any extra requests are gathered for the failure message, which then names
        // the calls that went to the wrong server.
        for (size_t i = firstBefore; i < seen.size(); ++i) late += seen[i].target + " ";
        EXPECT_EQ(seen.size(), firstBefore) << late;
    }
    // The stored session was emptied by Save, so the new launch has to ask the second server for
    // one before it can load the profile.
    EXPECT_GE(second.count("Auth.createSession"), 1u);
    EXPECT_GE(second.count("Auth.getMyProfile"), 1u);
    EXPECT_FALSE(zv::Session::getSid().empty());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(zv::AppDelegate::kServerAddressKey),
              second.address());
    EXPECT_FALSE(zv::Config::getInstance()->isDefaultServer);

    // The test mode shows the stored server; one it does not list shows the default.
    root().getCtrls().testModeScreenCtrl.show();
    EXPECT_EQ(view().serverGroup->getSelectedButtonIndex(), 1);
    EXPECT_FALSE(screenshot("test-mode-second-server").empty());
    root().getCtrls().testModeScreenCtrl.hide();
    // The address is changed while the screen is hidden. The next show() must read the store
    // again: it moves from index 1 to 0 because the new address is not in the list.
    engine::UserDefault::getInstance()->setStringForKey(zv::AppDelegate::kServerAddressKey, "elsewhere.test");
    root().getCtrls().testModeScreenCtrl.show();
    EXPECT_EQ(view().serverGroup->getSelectedButtonIndex(), 0);
    EXPECT_EQ(view().initialServer, 0);
    root().getCtrls().testModeScreenCtrl.hide();
}

}  // namespace
