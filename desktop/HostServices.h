#pragma once

#include "platform/desktop/DesktopJavaPart.h"

#include <memory>
#include <string>

namespace desktop {

// What the desktop host starts before the game: the desktop Java part, crash
// reports and the device-information record in the configuration, which it
// logs. Lives for the run of the host.
class HostServices {
public:
    // An empty writable folder means defaultWritableFolder().
    HostServices(int frameWidth, int frameHeight, const std::string& writableFolder = std::string());
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    const std::string& writableFolder() const { return writableFolder_; }

    // $ZV_WRITABLE_FOLDER, else $XDG_DATA_HOME/zevolant/, else
    // $HOME/.local/share/zevolant/, else a folder under /tmp; ends in "/".
    static std::string defaultWritableFolder();

private:
    std::string writableFolder_;
    std::unique_ptr<platform::DesktopJavaPart> javaPart_;
};

}  // namespace desktop
