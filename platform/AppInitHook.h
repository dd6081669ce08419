#pragma once

#include "engine/app/Application.h"

#include <functional>
#include <memory>

namespace platform {

// The app-init hook: what the platform calls when the native part starts.
// It writes its "main" line and creates the application delegate through
// the factory the game installed (this side never knows the game's
// classes); the delegate registers itself with the engine as the
// application. Main thread.
class AppInitHook {
public:
    using Factory = std::function<std::unique_ptr<engine::Application>()>;

    // Replaces the installed factory; an empty one removes it.
    static void setFactory(Factory factory);
    static bool hasFactory();

    // The hook itself. Null, with a log line, when no factory is installed
    // or it made nothing.
    static std::unique_ptr<engine::Application> appInit();
    // The host's start: appInit(), then the application's run(frameLoop);
    // the application goes when run returns. Without an application the
    // frame loop runs alone. Returns the exit code.
    static int launch(const engine::Application::FrameLoop& frameLoop);
};

}  // namespace platform
