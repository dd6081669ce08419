/*
 * Starts the application and follows it into the background and back. Launch runs in a fixed
 * order: view and device class, root screen, network settings, event bus and hooks, server
 * address, native services, and last the "app.started" event. Later pauses, resumes and background
 * changes are passed on as events on the same bus, with `enteredBackground` telling a mere pause
 * from a real stay in the background. An activity span is opened at launch and at each return, and
 * closed on entering the background.
 */
#include "app/launch/AppDelegate.h"

#include "account/activity/ActivityLogs.h"
#include "account/facebook/Facebook.h"
#include "account/session/Session.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/config/DeviceInfo.h"
#include "core/events/EventBus.h"
#include "app/launch/SearchPaths.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "core/native/LocalNotification.h"
#include "core/native/NativeAlert.h"
#include "core/native/NativeFeedback.h"
#include "screens/keyboard/SceneWithoutBackground.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"

#include "engine/app/AudioEngine.h"
#include "engine/app/Device.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/network/SocketIO.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/AppInitHook.h"

#include <utility>

namespace zv {

// Raised at the end of applicationDidEnterBackground and lowered by
// applicationWillEnterForeground. It sits outside the unnamed namespace, so other sources can
// declare and read it.
bool enteredBackground = false;

namespace {

using network::newclass::HttpClient;

// The view a host that made none gets.
constexpr const char* kViewName = "Zevolant";
constexpr float kViewWidth = 540;
constexpr float kViewHeight = 1104;

// Its files are written while the launch goes on; the session check, which
// reads the spans, waits for them.
void startActivitySpan() { ActivityLogs::getInstance()->beginNewActivityLogInBackground(); }

// The HTTP client's time-outs from the configuration; the CA file, when
// given, for the HTTP and the socket client.
void setUpNetwork(const std::string& caFile) {
    // The time-outs are set in every case; an empty `caFile` ends the function after them and
    // leaves the certificate settings of both clients as they were.
    const Config* config = Config::getInstance();
    HttpClient* http = HttpClient::getInstance();
    http->setTimeoutForConnect(config->connectTimeout);
    http->setTimeoutForRead(config->readTimeout);
    if (caFile.empty()) return;
    http->setSSLVerification(caFile);
    // The current defaults are read, changed in one field and written back, so the other socket
    // options keep their values.
    engine::network::SocketIO::Options socketOptions = engine::network::SocketIO::getInstance()->getDefaultOptions();
    socketOptions.caFile = caFile;
    engine::network::SocketIO::getInstance()->setDefaultOptions(socketOptions);
}

// Calling an empty std::function would throw, so a hook the host did not supply is logged and the
// launch goes on.
void runStep(const std::function<void()>& step, const char* name) {
    if (step) {
        step();
    } else {
        ZV_LOG("--- launch: no %s installed yet; step skipped", name);
    }
}

}  // namespace

AppDelegate::AppDelegate(LaunchHooks launchHooks, std::string ca)
    : hooks(std::move(launchHooks)), caFile(std::move(ca)) {}

// Both listeners capture `this` and must not outlive the delegate. The pointers are null if the
// launch never got as far as adding them.
AppDelegate::~AppDelegate() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    if (pauseListener) dispatcher->removeEventListener(pauseListener.get());
    if (resumeListener) dispatcher->removeEventListener(resumeListener.get());
}

void AppDelegate::installAsApplication(LaunchHooks launchHooks, std::string ca) {
    // The factory owns its own hooks and CA path and copies them into each delegate, so it can be
    // called more than once.
    platform::AppInitHook::setFactory([launchHooks = std::move(launchHooks), ca = std::move(ca)] {
        return std::make_unique<AppDelegate>(launchHooks, ca);
    });
}

// Colour takes 4 x 8 = 32 bits per pixel, depth and stencil 24 + 8 = 32 more; a multisampling
// count of 0 turns multisampling off.
void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

DeviceClass AppDelegate::setUpDevice(engine::GLView& view) {
    Config* config = Config::getInstance();
    // Lowered first, so the device class is chosen and applied without a value left from an
    // earlier call; the result is stored afterwards.
    config->needAdaptation = false;
    const DeviceClass device = DeviceClass::forView(view);
    device.applyTo(view);
    config->needAdaptation = device.needAdaptation;
    ZV_LOG("--- device res: %s", device.resourceFolder().c_str());
    ZV_LOG("--- need adoptation: %d", device.needAdaptation ? 1 : 0);
    // Before the device type: its fonts are measured from the device's pictures.
    engine::FileUtils::getInstance()->setSearchPaths(SearchPaths::forDevice(device.deviceType));
    config->setDeviceType(device.deviceType);
    return device;
}

void AppDelegate::readDeviceInfo() { Config::getInstance()->deviceInfo = DeviceInfo::collect(); }

// A stored address wins over the default, which is written only when nothing is stored. After a
// first run the two are equal and isDefaultServer is true; should the default differ later, the
// stored address stays in use and the flag becomes false.
std::string AppDelegate::readServerAddress() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    std::string address = settings->getStringForKey(kServerAddressKey);
    if (address.empty()) {
        address = defaultServerAddress();
        settings->setStringForKey(kServerAddressKey, address);
    }
    Config::getInstance()->isDefaultServer = address == defaultServerAddress();
    return address;
}

bool AppDelegate::applicationDidFinishLaunching() {
    Lib::randomize();

    Config* config = Config::getInstance();
    engine::Director* director = engine::Director::getInstance();
    // A view the host has already set is kept. From here on the launch relies on there being one,
    // as setUpDevice takes it by reference.
    if (!director->getOpenGLView())
        director->setOpenGLView(
            engine::GLView::createWithRect(kViewName, engine::Rect(0, 0, kViewWidth, kViewHeight), 1.0f));
    engine::Device::setKeepScreenOn(true);

    engine::GLView* view = director->getOpenGLView();
    // Comes before the root screen is built, so that the screen finds the search paths and device
    // type of this device.
    setUpDevice(*view);

    // One frame is 1/60 s, about 16.7 ms; the director and the application each hold their own
    // interval and get the same value.
    director->setAnimationInterval(1.0 / 60);
    setAnimationInterval(1.0 / 60);
    view->setProjection(engine::Projection::TWO_D);

    AppScreen* root = AppScreenCtrl::getInstance()->get();
    if (root) {
        config->backgroundScale = root->getBackgroundScale();
    } else {
        ZV_LOG("--- launch: the root screen could not be built");
    }
    director->runWithScene(createSceneWithoutBackground(root));

    // After the screens, before anyone can send: the host may still be
    // setting libcurl up on another thread, which the client would wait for.
    setUpNetwork(caFile);

    // The result is dropped: the call makes sure the bus exists before the hooks run.
    EventBus::instance();
    runStep(hooks.buildAppController, "app controller");
    runStep(hooks.installKeyListener, "key listener");
    startActivitySpan();

    // Called for its side effects, the stored default and isDefaultServer; the returned address is
    // not needed here.
    readServerAddress();

    FirebaseManager::init();
    Facebook::getInstance();
    CrashlyticsManager::init();
    readDeviceInfo();
    LocalNotification::cancelAllNotification();

    // The Java part's answers: dialogs, referrer, push token, opening notification.
    NativeAlert::installJavaCallback();
    NativeFeedback::installJavaCallback();
    Session::installJavaCallbacks();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    pauseListener = dispatcher->addCustomEventListener(kPauseEvent, [this](engine::EventCustom* event) { onPause(event); });
    resumeListener =
        dispatcher->addCustomEventListener(kResumeEvent, [this](engine::EventCustom* event) { onResume(event); });

    // Sent last, so that subscribers set up by the hooks hear it and find the server address,
    // device information and native callbacks in place.
    EventBus::instance()->publish("app.started");
    return true;
}

void AppDelegate::onPause(engine::EventCustom*) { EventBus::instance()->publish("app.pause"); }

// After a real stay in the background the flag is still up when this comes first, and the return
// is reported by "app.foreground" instead.
void AppDelegate::onResume(engine::EventCustom*) {
    // Paused without going to the background.
    if (!enteredBackground) EventBus::instance()->publish("app.resume.without.background");
}

void AppDelegate::applicationDidEnterBackground() {
    ZV_LOG("--- applicationDidEnterBackground");
    engine::Director* director = engine::Director::getInstance();
    // The power-up shop is the exception: on that screen the director keeps running in the
    // background.
    if (ZVScreens::getInstance()->getCurrentScreenStateName() != kPowerUpShopState) director->stopAnimation();
    EventBus::instance()->publish("app.background");
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    ActivityLogs::getInstance()->getCurrentActivityLog()->logActivityEnd();
    // Scenario timers run on the running scene, which holds the root screen.
    if (AppScreen* root = AppScreenCtrl::getInstance()->get(); root && root->isScheduled(kWinLoseTimerKey))
        root->unschedule(kWinLoseTimerKey);
    // The timer may hang on the root screen or on the scene, so both are checked, and either may
    // be null.
    if (engine::Scene* scene = director->getRunningScene(); scene && scene->isScheduled(kWinLoseTimerKey))
        scene->unschedule(kWinLoseTimerKey);
    enteredBackground = true;
}

void AppDelegate::applicationWillEnterForeground() {
    ZV_LOG("--- applicationWillEnterForeground: enteredBackground: %d", enteredBackground ? 1 : 0);
    // Without a stay in the background nothing happens: no second activity span is opened and no
    // "app.foreground" is sent.
    if (!enteredBackground) return;
    // Lowered before the event goes out, so its handlers already see the application as being in
    // the foreground.
    enteredBackground = false;
    startActivitySpan();
    LocalNotification::cancelAllNotification();
    engine::Director* director = engine::Director::getInstance();
    // Restarted ahead of the queued work, so the handlers of "app.foreground" find the director
    // running. That work captures nothing and does not depend on the delegate; music and effects
    // resume after the event has been published.
    director->startAnimation();
    // The engine's queue, which a quiz abort's emptying of the scenarios' work leaves alone.
    director->runOnMainThread([] {
        EventBus::instance()->publish("app.foreground");
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        engine::AudioEngine::getInstance()->resumeAllEffects();
    });
}

}  // namespace zv
