/*
 * Holds one process-wide factory and makes the application from it when the platform starts. The
 * factory is looked up at the time of the call, so setFactory has to come before launch or
 * appInit. No lock guards it.
 */
#include "platform/AppInitHook.h"

#include "engine/base/Log.h"

#include <utility>

namespace platform {
namespace {

// A function-local static is built on first use, so a factory can be installed even during static
// initialisation.
AppInitHook::Factory& installed() {
    static AppInitHook::Factory factory;
    return factory;
}

}  // namespace

void AppInitHook::setFactory(Factory factory) { installed() = std::move(factory); }

bool AppInitHook::hasFactory() { return static_cast<bool>(installed()); }

std::unique_ptr<engine::Application> AppInitHook::appInit() {
    // The platform's debug line under the tag "main".
    engine::log("D/main: app init");
    if (!installed()) {
        engine::log("AppInitHook: no application factory installed");
        return nullptr;
    }
    // The first pair of parentheses fetches the stored factory, the second calls it.
    std::unique_ptr<engine::Application> application = installed()();
    if (!application) engine::log("AppInitHook: the application factory made no application");
    return application;
}

int AppInitHook::launch(const engine::Application::FrameLoop& frameLoop) {
    std::unique_ptr<engine::Application> application = appInit();
    if (!application) return frameLoop ? frameLoop() : 0;
    return application->run(frameLoop);
}

}  // namespace platform
