/*
 * Passes the game's store calls to the plug-in held in a process-wide slot, and the plug-in's
 * notifications to the observer held beside it. No call returns a result: outcomes arrive only
 * through the observer, so set it and install the plug-in before init.
 */
#include "platform/purchases/PurchaseService.h"

#include "platform/PluginSlot.h"

namespace platform {
namespace {

PluginSlot<PurchasePlugin, PurchaseObserver>& slot() {
    static PluginSlot<PurchasePlugin, PurchaseObserver> instance("purchase");
    return instance;
}

}  // namespace

void PurchaseService::install(std::shared_ptr<PurchasePlugin> plugin) { slot().install(std::move(plugin)); }
std::shared_ptr<PurchasePlugin> PurchaseService::installed() { return slot().plugin(); }

void PurchaseService::setObserver(PurchaseObserver* observer) { slot().setObserver(observer); }
PurchaseObserver* PurchaseService::observer() { return slot().observer(); }

void PurchaseService::init(const std::string& configuration) {
    if (auto plugin = slot().pluginFor("init")) plugin->init(configuration);
}

void PurchaseService::setUserSideVerification(bool on) {
    if (auto plugin = slot().pluginFor("setUserSideVerification")) plugin->setUserSideVerification(on);
}

void PurchaseService::setDebug(bool on) {
    if (auto plugin = slot().pluginFor("setDebug")) plugin->setDebug(on);
}

// With no plug-in installed nothing is sent from here, not even onFailure, so a caller must not
// block until an answer comes.
void PurchaseService::purchase(const std::string& name) {
    if (auto plugin = slot().pluginFor("purchase")) plugin->purchase(name);
}

void PurchaseService::restore() {
    if (auto plugin = slot().pluginFor("restore")) plugin->restore();
}

// Moved on because it runs later; capture the product by value.
void PurchaseService::notify(std::function<void(PurchaseObserver&)> notification) {
    slot().notify(std::move(notification));
}

}  // namespace platform
