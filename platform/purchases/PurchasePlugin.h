#pragma once

#include <string>

namespace platform {

// One implementation of the purchase plug-in (the desktop one, a test fake),
// installed through PurchaseService. It reports through
// PurchaseService::notify, never to an observer directly.
class PurchasePlugin {
public:
    virtual ~PurchasePlugin() = default;

    // The store configuration; the plug-in then asks for the product list.
    virtual void init(const std::string& configuration) = 0;
    virtual void setUserSideVerification(bool on) = 0;
    virtual void setDebug(bool on) = 0;
    virtual void purchase(const std::string& name) = 0;
    virtual void restore() = 0;
};

}  // namespace platform
