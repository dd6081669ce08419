#pragma once

#include "engine/app/Director.h"
#include "engine/base/Log.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The one installed implementation of a plug-in and the observer its
// notifications go to. Calls and notifications may come from any thread;
// notifications always reach the observer on the main thread, through the
// engine's main-thread queue, so that the observer may touch the scene.
template <typename Plugin, typename Observer>
class PluginSlot {
public:
    explicit PluginSlot(const char* name) : name_(name) {}

    void install(std::shared_ptr<Plugin> plugin) {
        std::lock_guard<std::mutex> lock(mutex_);
        plugin_ = std::move(plugin);
    }
    std::shared_ptr<Plugin> plugin() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return plugin_;
    }
    // The installed implementation, or null after logging that `call` was
    // ignored. Argument values are never logged: some are tokens.
    std::shared_ptr<Plugin> pluginFor(const char* call) const {
        auto installed = plugin();
        if (!installed) engine::log("%s plug-in: none installed; %s ignored", name_, call);
        return installed;
    }

    void setObserver(Observer* observer) {
        std::lock_guard<std::mutex> lock(mutex_);
        observer_ = observer;
    }
    Observer* observer() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return observer_;
    }

    // Any thread: queues the notification for the main thread's next turn.
    void notify(std::function<void(Observer&)> notification) {
        engine::Director::getInstance()->runOnMainThread(
            [this, notification = std::move(notification)] { deliver(notification); });
    }
    // Main thread: hands the notification to the observer set now.
    void deliver(const std::function<void(Observer&)>& notification) const {
        if (Observer* current = observer()) {
            notification(*current);
        } else {
            engine::log("%s plug-in: a notification arrived with no observer set; dropped", name_);
        }
    }

private:
    const char* name_;
    mutable std::mutex mutex_;
    std::shared_ptr<Plugin> plugin_;
    Observer* observer_ = nullptr;
};

}  // namespace platform
