#include "engine/app/Application.h"

#include "engine/base/Log.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<Application*> current{nullptr};
}  // namespace

Application::Application() {
    Application* previous = current.exchange(this);
    if (previous) engine::log("Application: a second application replaces the first");
}

Application::~Application() {
    Application* self = this;
    current.compare_exchange_strong(self, nullptr);
}

Application* Application::getInstance() { return current.load(); }

int Application::run(const FrameLoop& frameLoop) {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        engine::log("Application: the launch callback failed");
        return 1;
    }
    launched_ = true;
    return frameLoop ? frameLoop() : 0;
}

void Application::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        engine::log("Application: animation interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

}  // namespace engine
