/*
 * Forwards the game's static Facebook calls to one process-wide slot holding the plug-in and the
 * observer. Each call asks the slot for the plug-in under its own name and goes on only if it gets
 * one. Answers travel back the other way, from the plug-in through notify or deliver to the
 * observer. The slot is given just the call's name, so a call made before install is lost, not
 * replayed.
 */
#include "platform/facebook/FacebookService.h"

#include "platform/PluginSlot.h"

namespace platform {
namespace {

// Built on first use, exactly once even when threads race, so static initialisers elsewhere can
// call the service early.
PluginSlot<FacebookPlugin, FacebookObserver>& slot() {
    static PluginSlot<FacebookPlugin, FacebookObserver> instance("Facebook");
    return instance;
}

}  // namespace

void FacebookService::install(std::shared_ptr<FacebookPlugin> plugin) { slot().install(std::move(plugin)); }
std::shared_ptr<FacebookPlugin> FacebookService::installed() { return slot().plugin(); }

void FacebookService::setObserver(FacebookObserver* observer) { slot().setObserver(observer); }
FacebookObserver* FacebookService::observer() { return slot().observer(); }

void FacebookService::init() {
    if (auto plugin = slot().pluginFor("init")) plugin->init();
}

void FacebookService::login(const std::vector<std::string>& readPermissions) {
    if (auto plugin = slot().pluginFor("login")) plugin->login(readPermissions);
}

// False means either no plug-in or nobody logged in; callers can't tell which.
bool FacebookService::isLoggedIn() {
    auto plugin = slot().pluginFor("isLoggedIn");
    return plugin && plugin->isLoggedIn();
}

std::string FacebookService::getAccessToken() {
    auto plugin = slot().pluginFor("getAccessToken");
    return plugin ? plugin->getAccessToken() : std::string();
}

std::vector<FacebookUser> FacebookService::getFriends() {
    auto plugin = slot().pluginFor("getFriends");
    return plugin ? plugin->getFriends() : std::vector<FacebookUser>();
}

void FacebookService::invite(const std::string& appLinkUrl, const std::string& previewImageUrl) {
    if (auto plugin = slot().pluginFor("invite")) plugin->invite(appLinkUrl, previewImageUrl);
}

void FacebookService::logout() {
    if (auto plugin = slot().pluginFor("logout")) plugin->logout();
}

// The callable runs after this returns, so it must not capture the caller's locals by reference.
void FacebookService::notify(std::function<void(FacebookObserver&)> notification) {
    slot().notify(std::move(notification));
}

void FacebookService::deliver(const std::function<void(FacebookObserver&)>& notification) {
    slot().deliver(notification);
}

}  // namespace platform
