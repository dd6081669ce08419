#pragma once

#include "platform/purchases/PurchaseObserver.h"
#include "platform/purchases/PurchasePlugin.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The purchase plug-in as the game sees it: the calls go to the installed
// implementation (none installed: each call is logged and does nothing) and
// its notifications to the one observer, on the main thread.
class PurchaseService {
public:
    // The host or a test installs one implementation; null removes it.
    static void install(std::shared_ptr<PurchasePlugin> plugin);
    static std::shared_ptr<PurchasePlugin> installed();

    // The observer of every notification; null stops them (they are logged
    // and dropped). It must outlive its registration.
    static void setObserver(PurchaseObserver* observer);
    static PurchaseObserver* observer();

    static void init(const std::string& configuration);
    static void setUserSideVerification(bool on);
    static void setDebug(bool on);
    static void purchase(const std::string& name);
    static void restore();

    // For implementations, any thread: the notification reaches the observer
    // set at that time, at the main thread's next turn (a frame later).
    static void notify(std::function<void(PurchaseObserver&)> notification);
};

}  // namespace platform
