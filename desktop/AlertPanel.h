#pragma once

#include "desktop/Window.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace platform {
class DesktopDialogs;
}

namespace desktop {

// The window's native alert: the newest alert the Java part holds open is
// drawn over the scene (the Director's overlay) as a panel with its title,
// message and buttons (neutral, negative, positive from left to right, the
// ones the alert has). While it is up it takes every click: a click on a
// button answers the alert with that button's code through answerAlert,
// any other click is dropped. Both objects must outlive the panel.
class AlertPanel {
public:
    AlertPanel(platform::DesktopDialogs& dialogs, Window& window);
    ~AlertPanel();
    AlertPanel(const AlertPanel&) = delete;
    AlertPanel& operator=(const AlertPanel&) = delete;

    // Shows the newest open alert, or removes the panel when none is open;
    // once a frame, before the frame is drawn.
    void update();
    bool shown() const { return panel_ != nullptr; }
    const std::string& shownAlertId() const { return alertId_; }
    // The design rectangle of the shown alert's button with that code;
    // empty when there is none.
    engine::Rect buttonRect(int buttonCode) const;

private:
    struct Button {
        int code;
        engine::Rect rect;
    };

    void build();
    void remove();
    bool click(const engine::Vec2& point, bool released);

    platform::DesktopDialogs& dialogs_;
    Window& window_;
    engine::Node* panel_ = nullptr;  // retained while shown
    std::string alertId_;
    std::vector<Button> buttons_;
    bool answered_ = false;
};

}  // namespace desktop
