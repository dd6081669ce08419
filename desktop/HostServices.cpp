#include "desktop/HostServices.h"

#include "core/config/Config.h"
#include "core/config/DeviceInfo.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"

#include <unistd.h>

#include <cstdlib>

namespace desktop {
namespace {

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string HostServices::defaultWritableFolder() {
    if (auto folder = fromEnvironment("ZV_WRITABLE_FOLDER"); !folder.empty()) return withSlash(folder);
    if (auto data = fromEnvironment("XDG_DATA_HOME"); !data.empty()) return withSlash(data) + "zevolant/";
    if (auto home = fromEnvironment("HOME"); !home.empty()) return withSlash(home) + ".local/share/zevolant/";
    return "/tmp/zevolant-" + std::to_string(getuid()) + "/";
}

HostServices::HostServices(int frameWidth, int frameHeight, const std::string& writableFolder)
    : writableFolder_(writableFolder.empty() ? defaultWritableFolder() : withSlash(writableFolder)) {
    javaPart_ = std::make_unique<platform::DesktopJavaPart>(platform::DesktopJavaPart::Options{writableFolder_});
    CrashlyticsManager::init();
    // The view the game draws into, as a phone's host makes it: the device
    // information reads the screen size from its frame.
    engine::Director::getInstance()->setOpenGLView(engine::GLView::createWithRect(
        "zevolant", engine::Rect(0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight))));
    zv::Config::getInstance()->deviceInfo = zv::DeviceInfo::collect();
    ZV_LOG("--- device info: %s", zv::Config::getInstance()->deviceInfo.toJson().c_str());
}

HostServices::~HostServices() = default;

}  // namespace desktop
