/*
 * Sets up the desktop versions of the platform services before the game runs. settingsFor() merges
 * the settings file with the command line, and the constructor passes the result on to the Java
 * part, the purchases and Facebook. The launch data is only queued there and goes out when the
 * main thread runs its functions. The destructor installs null for the two services.
 */
#include "desktop/HostServices.h"

#include "core/config/Config.h"
#include "core/config/DeviceInfo.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "platform/facebook/FacebookService.h"
#include "platform/purchases/PurchaseService.h"

#include <unistd.h>

#include <cstdlib>

namespace desktop {
namespace {

std::string fromEnvironment(const char* name) {
    // getenv returns null for an unset variable, which a std::string can't be built from.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// The first variable that is set and not empty wins: XDG_DATA_HOME=/data gives /data/zevolant/.
// Each result ends in a slash. The user id in the last fallback keeps different users' folders
// apart.
std::string HostServices::defaultWritableFolder() {
    if (auto folder = fromEnvironment("ZV_WRITABLE_FOLDER"); !folder.empty()) return withSlash(folder);
    if (auto data = fromEnvironment("XDG_DATA_HOME"); !data.empty()) return withSlash(data) + "zevolant/";
    if (auto home = fromEnvironment("HOME"); !home.empty()) return withSlash(home) + ".local/share/zevolant/";
    return "/tmp/zevolant-" + std::to_string(getuid()) + "/";
}

bool HostServices::settingsFor(const host::HostOptions& options, platform::DesktopSettings& settings,
                               std::string& error) {
    if (!options.desktopSettingsFile.empty() &&
        !platform::DesktopSettings::load(options.desktopSettingsFile, settings, error))
        return false;
    // Assigned after the load and without a condition, so the command line replaces what the file
    // held for these two fields, even when it gives none.
    settings.push.referrers = options.referrers;
    settings.push.openAppNotificationData = options.openNotificationData;
    return true;
}

HostServices::HostServices(int frameWidth, int frameHeight, const std::string& writableFolder,
                           const platform::DesktopSettings& settings)
    : writableFolder_(writableFolder.empty() ? defaultWritableFolder() : withSlash(writableFolder)) {
    // The folder is read from the member, which already has the default and the closing slash
    // applied.
    platform::DesktopJavaPart::Options javaOptions;
    javaOptions.folder = writableFolder_;
    javaOptions.dialogs = settings.dialogs;
    javaOptions.push = settings.push;
    javaPart_ = std::make_shared<platform::DesktopJavaPart>(std::move(javaOptions));
    platform::PurchaseService::install(std::make_shared<platform::DesktopPurchases>(settings.purchases));
    platform::FacebookService::install(std::make_shared<platform::DesktopFacebook>(settings.facebook));
    // At the first frame, once the game has set up its handlers.
    engine::Director::getInstance()->runOnMainThread([part = std::weak_ptr<platform::DesktopJavaPart>(javaPart_)] {
        if (auto alive = part.lock()) alive->deliverLaunchData();
    });
    CrashlyticsManager::init();
    // The view the game draws into, as a phone's host makes it: the device
    // information reads the screen size from its frame.
    engine::Director::getInstance()->setOpenGLView(engine::GLView::createWithRect(
        "zevolant", engine::Rect(0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight))));
    // Has to follow setOpenGLView(), as the screen size comes from that view.
    zv::Config::getInstance()->deviceInfo = zv::DeviceInfo::collect();
    ZV_LOG("--- device info: %s", zv::Config::getInstance()->deviceInfo.toJson().c_str());
}

HostServices::~HostServices() {
    platform::PurchaseService::install(nullptr);
    platform::FacebookService::install(nullptr);
}

}  // namespace desktop
