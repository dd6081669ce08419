#pragma once

#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopFacebook.h"
#include "platform/desktop/DesktopPurchases.h"
#include "platform/desktop/DesktopPushMessaging.h"

#include <string>

namespace platform {

// Everything that drives the desktop stand-ins, read from one JSON settings
// file (format in platform/README.md). Missing members keep their defaults.
struct DesktopSettings {
    DesktopDialogs::Settings dialogs;
    DesktopPushMessaging::Settings push;
    DesktopPurchases::Settings purchases;
    DesktopFacebook::Settings facebook;

    // False with the reason in `error` when the text is not a settings
    // object, or a member has the wrong type or an unknown value; unknown
    // members are errors too, so that a misspelt one is not silently ignored.
    static bool parse(const std::string& json, DesktopSettings& settings, std::string& error);
    static bool load(const std::string& path, DesktopSettings& settings, std::string& error);
};

}  // namespace platform
