/*
 * Turns touches on the settings widgets into the listeners the scenario sets, and writes sound,
 * speed, avatar and level back to the widgets. init() hooks up the view once; the lambdas look up
 * the listener fields at the touch, so listeners may be set or emptied later. The setters do
 * nothing while the view or the widget they need is missing.
 */
#include "menus/SettingsScreenCtrl.h"

#include "account/session/Session.h"
#include "menus/SettingsScreenView.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/buttons/ToggleButton.h"
#include "ui/buttons/TripleToggleButton.h"
#include "ui/text/Link.h"

namespace zv {

void SettingsScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<SettingsScreenView*>(screenView);
    if (view && view->soundToggle) {
        view->soundToggle->setButtonPressed(0);
        view->feedbackButton->setButtonUpListener([this](engine::Ref*) {
            if (feedbackListener) feedbackListener(nullptr);
        });
        view->categoriesButton->setButtonUpListener([this](engine::Ref*) {
            if (openCategoriesListener) openCategoriesListener(nullptr);
        });
        view->soundToggle->setSelectedListener([this](void* index) {
            // The toggle counts buttons, with sound-on.png first: index 0 becomes 1 (on) and index
            // 1 becomes 0 (off) before the listener sees it.
            if (!index || !soundsEnableListener) return;
            int& value = *static_cast<int*>(index);
            value = 1 - value;
            soundsEnableListener(&value);
        });
        view->changePictureLink->setTouchListener([this](void*) { changePicture(); });
        view->avatarFrame->setTouchListener([this](void*) {
            // A guest without a session has no picture to change here.
            if (!Session::getSid().empty()) changePicture();
        });
        view->speedToggle->setSelectedListener([this](void* index) {
            if (speedSelectedListener) speedSelectedListener(index);
        });
    }
    ScreenCtrl::init(screenView);
}

void SettingsScreenCtrl::deinit() {
    view = nullptr;
    ScreenCtrl::deinit();
}

void SettingsScreenCtrl::changePicture() {
    // Leaving before setEnabled(false) keeps the controls usable when nobody would handle the
    // request.
    if (!changePictureListener) return;
    setEnabled(false);
    changePictureListener(nullptr);
}

void SettingsScreenCtrl::setEnabled(bool enabled) {
    // soundToggle answers for the whole group: the widgets below are used without checks of their
    // own.
    if (!view || !view->soundToggle) return;
    view->soundToggle->setEnabled(enabled);
    view->changePictureLink->setEnabled(enabled);
    view->avatarFrame->setEnabled(enabled);
    view->feedbackButton->setEnabled(enabled);
    view->categoriesButton->setEnabled(enabled);
}

void SettingsScreenCtrl::setSoundEnabled(int enabled) {
    // The same flip the other way: enabled 1 presses button 0, the sound-on picture.
    if (view && view->soundToggle) view->soundToggle->setButtonPressed(1 - enabled);
}

void SettingsScreenCtrl::setSpeedIndex(int index) {
    if (view && view->speedToggle) view->speedToggle->setSelected(index);
}

void SettingsScreenCtrl::setAvatar(const std::string& path) {
    if (view && view->avatarFrame) view->avatarFrame->setAvatar(path);
}

void SettingsScreenCtrl::setLevel(const std::string& text) {
    if (view && view->avatarFrame) view->avatarFrame->setLevel(text);
}

}  // namespace zv
