/*
 * Checks how an AppDelegate launches the game and moves it between foreground and background, from
 * what it leaves in process-wide objects: config, HTTP and socket settings, the engine's view,
 * sound calls and recorded Java calls. The fixture resets or saves that shared state, then
 * subscribes to the launch and lifecycle events, whose names land in `journal` beside entries
 * pushed by test hooks, so one list proves their order. Tests mostly call launch(), clear the
 * journal and the call records, drive the delegate directly or through engine custom events, then
 * compare what was added. Some foreground work is put off by a frame, so those tests step the
 * engine before looking.
 */
#include "app/launch/AppDelegate.h"

#include "account/activity/ActivityLogs.h"
#include "account/session/Session.h"
#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/flow/Scenario.h"
#include "core/log/CrashlyticsManager.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"

#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/SocketIO.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/AppInitHook.h"
#include "platform/JavaCallbacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zv::AppDelegate;
using HttpClient = zv::network::newclass::HttpClient;

// A screens facade that names whatever state the test says.
class NamedScreens : public zv::ZVScreens {
public:
    // Reads `name` afresh at each call, so a test may change the state after the object is
    // installed.
    std::string getCurrentScreenStateName() override { return name; }
    std::string name = "HomeScreenState";
};

// A fresh engine without a view, the Java part recorded, the bus events of
// the launch and the lifecycle noted in `journal`.
class AppDelegateTest : public testing_support::EngineFixture {
protected:
    // The bus is reset before the subscriptions further down; the other way round would drop them
    // and leave the journal empty. The CA file and socket options are read before a launch can
    // replace them, which lets the destructor put them back.
    AppDelegateTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        zv::ActivityLogs::resetForTests();
        CrashlyticsManager::resetForTests();
        zv::enteredBackground = false;
        java.answerActivity();
        savedCaFile = HttpClient::getInstance()->getSSLVerification();
        savedSocketOptions = engine::network::SocketIO::getInstance()->getDefaultOptions();
        // The handlers capture `this`, so they must not outlive the fixture; the bus reset in the
        // destructor ends them. Events with names outside this list leave no trace in the journal.
        for (const char* name : {"app.started", "app.pause", "app.resume.without.background", "app.background",
                                 "app.foreground"})
            zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                journal.push_back(event.getName());
            });
    }
    // Destroys the delegate first, while the objects it works with are still set up, and then
    // undoes what a launch or a test changed in the singletons. The screens pointer is cleared
    // because a test may have installed the address of a local object. Timeouts go back in two
    // places, the config and the HTTP client, since a launch copies them from one to the other.
    ~AppDelegateTest() override {
        delegate.reset();
        platform::clearJavaCallbackHandlers();
        zv::Session::resetForTests();
        zv::ZVScreens::setInstance(nullptr);
        HttpClient::getInstance()->setSSLVerification(savedCaFile);
        engine::network::SocketIO::getInstance()->setDefaultOptions(savedSocketOptions);
        zv::Config* config = zv::Config::getInstance();
        config->connectTimeout = 10;
        config->readTimeout = 20;
        HttpClient::getInstance()->setTimeoutForConnect(10);
        HttpClient::getInstance()->setTimeoutForRead(20);
        config->isDefaultServer = true;
        config->needAdaptation = false;
        config->setDeviceType("iphone6plus");
        zv::enteredBackground = false;
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
    }

    // Returns void because the ASSERT macros leave the function with a plain return. With no hooks
    // given, the launch still has to succeed with exit code 0.
    void launch(zv::LaunchHooks hooks = {}, const std::string& caFile = {}) {
        delegate = std::make_unique<AppDelegate>(std::move(hooks), caFile);
        ASSERT_EQ(delegate->run(nullptr), 0);
        ASSERT_TRUE(delegate->hasLaunched());
    }
    // The Java part's custom events.
    void dispatch(const char* name) { director().getEventDispatcher()->dispatchCustomEvent(name); }
    // Lists the operations in call order since the last clearCalls(), without their arguments, so
    // tests clear the record just before the step they measure.
    std::vector<engine::AudioEngine::Op> sounds() {
        std::vector<engine::AudioEngine::Op> ops;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls()) ops.push_back(call.op);
        return ops;
    }
    // Fetched anew at each use: coming back to the foreground makes another log current, so a
    // pointer kept from before would show the old span.
    zv::ActivityLog* span() { return zv::ActivityLogs::getInstance()->getCurrentActivityLog(); }

    testing_support::FakeJava java;
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::string> journal;
    std::string savedCaFile;
    engine::network::SocketIO::Options savedSocketOptions;
};

// Starts from values unlike the expected ones, so a launch that skipped a step would fail:
// timeouts of 7 and 13 instead of the fixture's 10 and 20, and depth 16 with multisampling 4
// instead of 24 and 0.
TEST_F(AppDelegateTest, LaunchPreparesTheGameAndEndsWithAppStarted) {
    zv::Config* config = zv::Config::getInstance();
    config->connectTimeout = 7;
    config->readTimeout = 13;
    engine::GLContextAttrs odd;
    odd.depthBits = 16;
    odd.multisamplingCount = 4;
    engine::GLView::setGLContextAttrs(odd);

    zv::LaunchHooks hooks;
    // Runs in the middle of the launch, so its checks prove order: the device type is chosen and
    // the root screen already hangs in the running scene before the app controller is built.
    hooks.buildAppController = [&] {
        journal.push_back("app controller");
        // Everything the scenarios reach is there by now.
        EXPECT_EQ(config->getDeviceType(), "iphone5");
        zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getParent(), director().getRunningScene());
    };
    hooks.installKeyListener = [&] { journal.push_back("key listener"); };
    launch(hooks, "/tmp/test-ca.pem");

    EXPECT_EQ(journal, (std::vector<std::string>{"app controller", "key listener", "app.started"}));
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    // Compares the sum of the four channels, so this line alone does not fix how the 32 bits are
    // split.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);

    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 7);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 13);
    EXPECT_EQ(HttpClient::getInstance()->getSSLVerification(), "/tmp/test-ca.pem");
    // One path given to the launch must reach both the HTTP client and the socket defaults.
    EXPECT_EQ(engine::network::SocketIO::getInstance()->getDefaultOptions().caFile, "/tmp/test-ca.pem");

    // No view was there: the launch's own, of the iPhone 5 class with adaptation.
    engine::GLView* view = director().getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Zevolant");
    EXPECT_EQ(view->getFrameSize(), engine::Size(540, 1104));
    EXPECT_EQ(view->getProjection(), engine::Projection::TWO_D);
    EXPECT_TRUE(config->needAdaptation);
    // The resource folder follows the device type, and the check is on its place at the front of
    // the search paths, not just its presence.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), "res/iphone5");
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);

    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), director().getRunningScene());
    EXPECT_EQ(config->backgroundScale, root->getBackgroundScale());

    EXPECT_NE(span()->getId(), 0);
    EXPECT_NE(span()->getActivityBeginTimestamp(), 0u);
    // With no address stored beforehand, the launch writes the default one back to storage.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(AppDelegate::kServerAddressKey),
              AppDelegate::defaultServerAddress());
    EXPECT_TRUE(config->isDefaultServer);
    // Expected once because the server is the default one; with another address stored the count
    // is 0.
    EXPECT_EQ(java.count("initFirebase"), 1u);
    // The string has to match the recorded call letter by letter; a respelled name would count 0.
    EXPECT_EQ(java.count("intiCrashlytic"), 1u);
    EXPECT_EQ(java.count("cancelAllNotification"), 1u);
    EXPECT_EQ(config->deviceInfo.get("deviceType"), "iphone5");
    // Built from the view's frame size, width first: 540 by 1104.
    EXPECT_EQ(config->deviceInfo.get("screenResolution"), "540x1104");
    EXPECT_EQ(config->deviceInfo.get("buildType"), "release");
}

// Sends the same message before and after the launch, so the changed answer can only come from the
// handlers the launch installs. They are process-wide, hence the clearing at the start.
TEST_F(AppDelegateTest, TheJavaPartsAnswersReachTheGameAfterTheLaunch) {
    zv::Session::resetForTests();
    platform::clearJavaCallbackHandlers();
    platform::setOpenAppNotificationData(platform::JavaValue::string(R"({"msgType":"1"})"));
    EXPECT_FALSE(zv::Session::isAppStartedByNotification()) << "no handler before the launch";
    launch();
    platform::setOpenAppNotificationData(platform::JavaValue::string(R"({"msgType":"1"})"));
    EXPECT_TRUE(zv::Session::isAppStartedByNotification());
}

TEST_F(AppDelegateTest, AViewTheHostMadeIsKept) {
    // 1440x2560 has the same shape as the 1080x1920 design size, both sides being 4/3 as long, so
    // no adaptation is expected. The view must be set before the launch, which otherwise makes its
    // own.
    director().setOpenGLView(engine::GLView::createWithRect("host", engine::Rect(0, 0, 1440, 2560)));
    launch();
    EXPECT_EQ(director().getOpenGLView()->getViewName(), "host");
    EXPECT_EQ(director().getOpenGLView()->getDesignResolutionSize(), engine::Size(1080, 1920));
    EXPECT_EQ(zv::Config::getInstance()->getDeviceType(), "iphone6plus");
    EXPECT_FALSE(zv::Config::getInstance()->needAdaptation);
    // A launch without hooks still completes: the missing app controller is logged and skipped,
    // and the start event is published all the same.
    EXPECT_EQ(journal, std::vector<std::string>{"app.started"});
    EXPECT_TRUE(log().contains("--- launch: no app controller installed yet; step skipped"));
}

TEST_F(AppDelegateTest, TheStoredServerAddressDecidesWhetherItIsTheDefault) {
    const std::string standard = AppDelegate::defaultServerAddress();
    std::string oneOff = standard;
    // Changes just the last character, to 'y' if it was 'x' and to 'x' otherwise. The result has
    // the same length and prefix as the default, so only a full comparison tells them apart.
    oneOff.back() = oneOff.back() == 'x' ? 'y' : 'x';
    struct Case {
        std::string stored;
        std::string kept;
        bool isDefault;
    };
    // The empty case has to stay first: it stores nothing and relies on storage being untouched.
    // Later in the list it would read the address left by the case before it.
    for (const Case& c : {Case{"", standard, true}, Case{standard, standard, true}, Case{oneOff, oneOff, false},
                          Case{"127.0.0.1:8443", "127.0.0.1:8443", false}}) {
        if (!c.stored.empty()) engine::UserDefault::getInstance()->setStringForKey(AppDelegate::kServerAddressKey, c.stored);
        // This call must precede the two checks below, as it also writes the address back and sets
        // the config flag.
        EXPECT_EQ(AppDelegate::readServerAddress(), c.kept) << c.stored;
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(AppDelegate::kServerAddressKey), c.kept);
        EXPECT_EQ(zv::Config::getInstance()->isDefaultServer, c.isDefault) << c.stored;
    }
}

TEST_F(AppDelegateTest, AnotherServerSendsNoAnalytics) {
    // Stored before the launch, because the launch reads the address and decides on analytics from
    // it.
    engine::UserDefault::getInstance()->setStringForKey(AppDelegate::kServerAddressKey, "127.0.0.1:8443");
    launch();
    EXPECT_FALSE(zv::Config::getInstance()->isDefaultServer);
    EXPECT_EQ(java.count("initFirebase"), 0u);
}

// The Java events alone do not count as entering the background, so the resume is published under
// its own name, without "app.foreground".
TEST_F(AppDelegateTest, PauseAndResumeWithoutTheBackground) {
    launch();
    journal.clear();
    dispatch(AppDelegate::kPauseEvent);
    dispatch(AppDelegate::kResumeEvent);
    EXPECT_EQ(journal, (std::vector<std::string>{"app.pause", "app.resume.without.background"}));
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndSoundsAndEndsTheSpan) {
    launch();
    journal.clear();
    const int firstSpan = span()->getId();
    engine::Scene* scene = director().getRunningScene();
    int fired = 0;
    // Put on the running scene under the key that entering the background must unschedule; the
    // callback counts in `fired`, which has to stay 0.
    scene->scheduleOnce([&](float) { ++fired; }, 1.0f, AppDelegate::kWinLoseTimerKey);
    engine::AudioEngine::getInstance()->clearCalls();

    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(zv::enteredBackground);
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(journal, std::vector<std::string>{"app.background"});
    EXPECT_EQ(sounds(), (std::vector<engine::AudioEngine::Op>{engine::AudioEngine::Op::PAUSE_MUSIC,
                                                              engine::AudioEngine::Op::PAUSE_ALL_EFFECTS}));
    EXPECT_NE(span()->getActivityEndTimestamp(), 0u);
    EXPECT_FALSE(scene->isScheduled(AppDelegate::kWinLoseTimerKey));
    EXPECT_TRUE(log().contains("--- applicationDidEnterBackground"));

    // The Java part's resume while in the background says nothing.
    dispatch(AppDelegate::kResumeEvent);
    EXPECT_EQ(journal, std::vector<std::string>{"app.background"});

    // Both records are emptied so the checks below see just what the return to the foreground
    // causes.
    engine::AudioEngine::getInstance()->clearCalls();
    java.clearCalls();
    delegate->applicationWillEnterForeground();
    EXPECT_FALSE(zv::enteredBackground);
    EXPECT_TRUE(director().isAnimating());
    // The log shows 1 although the flag is false by now: the message carries the value from before
    // it was cleared.
    EXPECT_TRUE(log().contains("--- applicationWillEnterForeground: enteredBackground: 1"));
    EXPECT_EQ(java.count("cancelAllNotification"), 1u);
    EXPECT_NE(span()->getId(), firstSpan);
    EXPECT_NE(span()->getActivityBeginTimestamp(), 0u);
    EXPECT_EQ(span()->getActivityEndTimestamp(), 0u);
    EXPECT_EQ(journal, std::vector<std::string>{"app.background"}) << "\"app.foreground\" waits a frame";
    EXPECT_TRUE(sounds().empty());

    // A quiz abort empties the scenarios' queue, not the engine's.
    zv::Scenario::removeAllRunOnMainThread();
    std::vector<engine::AudioEngine::Op> soundsAtForeground;
    // Takes a snapshot of the sound calls while the event is being delivered. Comparing after the
    // frame would show the resumed sounds either way and could not prove which came first.
    zv::EventBus::instance()->subscribe("app.foreground", [&](const zv::Event&) { soundsAtForeground = sounds(); });
    // One frame is enough for the postponed work: the event first, then music and effects.
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"app.background", "app.foreground"}));
    EXPECT_TRUE(soundsAtForeground.empty()) << "published before the sounds resume";
    EXPECT_EQ(sounds(), (std::vector<engine::AudioEngine::Op>{engine::AudioEngine::Op::RESUME_MUSIC,
                                                              engine::AudioEngine::Op::RESUME_ALL_EFFECTS}));
    EXPECT_EQ(fired, 0);
}

TEST_F(AppDelegateTest, OnThePowerUpShopTheFrameLoopKeepsRunning) {
    NamedScreens screens;
    screens.name = AppDelegate::kPowerUpShopState;
    launch();
    // Replaces the screens after the launch, so the state name matters just for the background
    // step. In this state frames go on, yet the event, the flag and both sound pauses happen as
    // usual.
    zv::ZVScreens::setInstance(&screens);
    journal.clear();
    engine::AudioEngine::getInstance()->clearCalls();
    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(journal, std::vector<std::string>{"app.background"});
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_TRUE(zv::enteredBackground);
}

TEST_F(AppDelegateTest, ForegroundWithoutBackgroundDoesNothing) {
    launch();
    journal.clear();
    const int firstSpan = span()->getId();
    java.clearCalls();
    delegate->applicationWillEnterForeground();
    // The foreground event normally comes one frame late, so checking at once would miss it; three
    // frames give it time to appear.
    frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(span()->getId(), firstSpan);
    EXPECT_EQ(java.count("cancelAllNotification"), 0u);
    EXPECT_TRUE(log().contains("--- applicationWillEnterForeground: enteredBackground: 0"));
}

// The fixture's bus subscriptions are still active here, so an empty journal means the delegate's
// own listeners went away with it.
TEST_F(AppDelegateTest, TheJavaEventsAreHeardOnlyWhileTheDelegateLives) {
    launch();
    delegate.reset();
    journal.clear();
    dispatch(AppDelegate::kPauseEvent);
    dispatch(AppDelegate::kResumeEvent);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AppDelegateTest, ThePlatformHookMakesTheDelegateWithItsHooks) {
    zv::LaunchHooks hooks;
    hooks.buildAppController = [&] { journal.push_back("app controller"); };
    AppDelegate::installAsApplication(hooks, "/tmp/hook-ca.pem");
    std::unique_ptr<engine::Application> application = platform::AppInitHook::appInit();
    // Empties the process-wide factory as soon as the application is made, so it does not carry
    // over into later tests.
    platform::AppInitHook::setFactory({});
    ASSERT_NE(dynamic_cast<AppDelegate*>(application.get()), nullptr);
    // Run directly rather than through launch(), since the hook made this object and the local
    // pointer owns it; it is destroyed before the fixture's cleanup.
    EXPECT_EQ(application->run(nullptr), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"app controller", "app.started"}));
    EXPECT_EQ(HttpClient::getInstance()->getSSLVerification(), "/tmp/hook-ca.pem");
}

}  // namespace
