#pragma once

#include "desktop/HostOptions.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "platform/desktop/DesktopSettings.h"

#include <memory>
#include <string>

namespace desktop {

// What the desktop host starts before the game: the desktop Java part, the
// desktop purchase and Facebook plug-ins, crash reports and the
// device-information record in the configuration, which it logs. Lives for
// the run of the host; the plug-ins are removed again when it goes.
class HostServices {
public:
    // An empty writable folder means defaultWritableFolder().
    HostServices(int frameWidth, int frameHeight, const std::string& writableFolder = std::string(),
                 const platform::DesktopSettings& settings = platform::DesktopSettings());
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    const std::string& writableFolder() const { return writableFolder_; }
    platform::DesktopJavaPart& javaPart() { return *javaPart_; }

    // The settings file named by the options (defaults without one), with
    // the referrer fields and the opening notification's payload of the
    // command line. False with the reason when the file cannot be used.
    static bool settingsFor(const host::HostOptions& options, platform::DesktopSettings& settings, std::string& error);
    // $ZV_WRITABLE_FOLDER, else $XDG_DATA_HOME/zevolant/, else
    // $HOME/.local/share/zevolant/, else a folder under /tmp; ends in "/".
    static std::string defaultWritableFolder();

private:
    std::string writableFolder_;
    std::shared_ptr<platform::DesktopJavaPart> javaPart_;
};

}  // namespace desktop
