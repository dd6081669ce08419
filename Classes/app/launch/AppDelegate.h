#pragma once

#include "app/launch/DeviceClass.h"
#include "app/launch/LaunchHooks.h"
#include "core/config/ServerAddress.h"

#include "engine/app/Application.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListenerCustom.h"

#include <string>

namespace engine {
class EventCustom;
class GLView;
}  // namespace engine

namespace zv {

// True from the moment the app went to the background until it is back in
// the foreground.
extern bool enteredBackground;

// The game's application: the engine calls it when the app has launched,
// goes to the background and comes back. The launch prepares everything the
// rest of the game relies on and ends by publishing "app.started"; the
// lifecycle callbacks and the Java part's pause and resume events become
// bus events ("app.background", "app.foreground", "app.pause",
// "app.resume.without.background"). Main thread.
class AppDelegate : public engine::Application {
public:
    static constexpr const char* kServerAddressKey = ServerAddress::kKey;
    static constexpr const char* kPauseEvent = "ZV_EVENT_APP_PAUSE";
    static constexpr const char* kResumeEvent = "ZV_EVENT_APP_RESUME";
    // On the power-up shop the frame loop keeps running in the background.
    static constexpr const char* kPowerUpShopState = "PowerUpShopScreenState";
    static constexpr const char* kWinLoseTimerKey = "detectTransitionEnd_QSQuestionScreenState_QSWinLoseScreenState_3";

    // The server the game talks to unless another is stored.
    static const std::string& defaultServerAddress() { return ServerAddress::defaultAddress(); }

    // `caFile`: the authorities trusted for the game server (HTTP and
    // socket), empty for the system's store.
    explicit AppDelegate(LaunchHooks hooks = {}, std::string caFile = {});
    ~AppDelegate() override;

    // Makes the platform's app-init hook create an AppDelegate with these.
    static void installAsApplication(LaunchHooks hooks = {}, std::string caFile = {});

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Handlers of the Java part's two custom events.
    void onPause(engine::EventCustom* event);
    void onResume(engine::EventCustom* event);

    // From the view's frame and safe area: the device class, its design
    // resolution on the view, the adaptation flag, the search paths and the
    // device type (with its fonts) in the configuration.
    static DeviceClass setUpDevice(engine::GLView& view);
    // The device-information record, read afresh into the configuration.
    static void readDeviceInfo();
    // The stored server address, the default one stored when none is; sets
    // the configuration's default-server flag. Returns the address.
    static std::string readServerAddress();

private:
    LaunchHooks hooks;
    std::string caFile;
    // Held so that they can be taken back even after the engine was reset.
    engine::RefPtr<engine::EventListenerCustom> pauseListener;
    engine::RefPtr<engine::EventListenerCustom> resumeListener;
};

}  // namespace zv
