/*
 * Checks the user name as it is typed and gates the Submit button on the result. A text change
 * turns Submit off and starts a delayed check; local rules run first, then the validate listener,
 * whose owner answers through setAvailable and setErrorString. setAvailable takes effect later on
 * the main thread, so it compares a change counter to drop an approval that the text has outrun.
 * Widgets are looked up through the view at each use and skipped when null.
 */
#include "accountscreens/SignUp2ScreenCtrl.h"

#include "accountscreens/SignUp2ScreenView.h"
#include "core/flow/Scenario.h"
#include "core/flow/ZVScreens.h"
#include "ui/AvatarFrame.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

namespace zv {

void SignUp2ScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<SignUp2ScreenView*>(screenView);
    if (view) {
        if (auto* button = view->getSubmitButton()) button->setClickListener([this](engine::Ref*) { submitPressed(); });
        if (auto* item = view->getChangePictureItem())
            item->setCallback([this](engine::Ref*) { changePicturePressed(); });
        if (auto* frame = view->getAvatarFrame()) frame->setTouchListener([this](void*) { call(changePictureListener); });
        view->setTextEditListener([this](void*) { textChanged(); });
    }
    ScreenCtrl::init(screenView);
    // Submit starts off, and the check of the text already in the box decides whether it comes on.
    setSubmitEnabled(false);
    validateUserName();
}

void SignUp2ScreenCtrl::call(const Callback& listener) {
    if (listener) listener(nullptr);
}

void SignUp2ScreenCtrl::setEnabled(bool flag) {
    // Submit follows this flag too, whatever the last name check said, so a caller that needs the
    // check's result must set Submit again afterwards.
    enabled = flag;
    if (!view) return;
    if (auto* item = view->getChangePictureItem()) item->setEnabled(flag);
    if (auto* frame = view->getAvatarFrame()) frame->setEnabled(flag);
    if (auto* button = view->getSubmitButton()) button->setEnabled(flag);
    if (auto* box = view->getUserNameBox()) box->setEnabled(flag);
}

void SignUp2ScreenCtrl::validateUserName() {
    // Emptiness is tested before length so that each gets its own message. "ab" has size 2 and
    // stops at the length rule; "abc" goes on to the listener, or is accepted at once when none is
    // set.
    const std::string name = getUserName();
    if (name.empty()) {
        setAvailable(false);
        // The message appears at once, while Submit changes in the deferred part of setAvailable;
        // a refusal there leaves the message alone.
        setErrorString(kEmptyName);
    } else if (name.size() < 3) {
        setAvailable(false);
        setErrorString(kNameLength);
    } else if (validateListener) {
        validateListener(nullptr);
    } else {
        setAvailable(true);
    }
}

std::string SignUp2ScreenCtrl::getUserName() const {
    ZVEditBox* box = view ? view->getUserNameBox() : nullptr;
    return box ? box->getText() : std::string();
}

void SignUp2ScreenCtrl::setUserName(const std::string& name, bool validate) {
    if (ZVEditBox* box = view ? view->getUserNameBox() : nullptr) box->setText(name);
    if (validate) validateUserName();
}

void SignUp2ScreenCtrl::setErrorString(const std::string& text) {
    if (engine::Label* label = view ? view->getErrorLabel() : nullptr) label->setString(text);
}

std::string SignUp2ScreenCtrl::getErrorString() const {
    engine::Label* label = view ? view->getErrorLabel() : nullptr;
    return label ? label->getString() : std::string();
}

void SignUp2ScreenCtrl::setSubmitEnabled(bool flag) {
    if (auto* button = view ? view->getSubmitButton() : nullptr) button->setEnabled(flag);
}

bool SignUp2ScreenCtrl::getSubmitEnabled() const {
    auto* button = view ? view->getSubmitButton() : nullptr;
    // Without a button the answer is false, so a state saved from it keeps Submit off.
    return button && button->isEnabled();
}

void SignUp2ScreenCtrl::setAvailable(bool available) {
    // The counter is captured by value at the call. If it was 4 then and is 5 when this runs, an
    // approval is dropped, while a refusal is still applied.
    Scenario::runOnMainThreadUnowned([this, available, changesNow = textChanges] {
        ZVScreens* screens = ZVScreens::getInstance();
        if (!screens || screens->getCurrentScreenStateName() != kState) return;
        // The screen may have been taken down since: its widgets are gone.
        if (!view || view->getScreenWidgets().getNodes().empty()) return;
        // A free name counts for the text it was given for only.
        if (available && textChanges != changesNow) return;
        setSubmitEnabled(available);
        if (available) setErrorString("");
    });
}

void SignUp2ScreenCtrl::setAvatar(const std::string& path) {
    // The path is kept even when there is no frame to show it, so getAvatar answers in both cases.
    avatar = path;
    if (auto* frame = view ? view->getAvatarFrame() : nullptr) frame->setAvatar(path);
}

void SignUp2ScreenCtrl::showAvatar(const std::string& path) {
    avatar = path;
    if (auto* frame = view ? view->getAvatarFrame() : nullptr) frame->showAvatar(path);
}

void SignUp2ScreenCtrl::clear() {
    // The delayed checks run as actions on the error label, so stopping its actions cancels them
    // all.
    if (engine::Label* label = view ? view->getErrorLabel() : nullptr) label->stopAllActions();
}

void SignUp2ScreenCtrl::submitPressed() {
    // Disabled before the listener runs, so a second tap cannot submit again. The listener's side
    // has to enable the controls after a failure.
    setEnabled(false);
    call(submitListener);
}

void SignUp2ScreenCtrl::changePicturePressed() {
    // The listener keeps Submit's state for the return from the gallery:
    // it must see the state before everything is disabled.
    call(changePictureListener);
    setEnabled(false);
}

void SignUp2ScreenCtrl::textChanged() {
    // Counted first, so an approval already queued for the old text is recognised as outdated.
    ++textChanges;
    setSubmitEnabled(false);
    engine::Label* label = view ? view->getErrorLabel() : nullptr;
    if (!label) return;
    // Each change adds its own delay without cancelling earlier ones. Three letters typed within a
    // second lead to three checks, each reading the text in the box when it fires.
    label->runAction(engine::Sequence::create(engine::Delay::create(kCheckDelay),
                                              engine::Call::create([this] { validateUserName(); })));
}

}  // namespace zv
