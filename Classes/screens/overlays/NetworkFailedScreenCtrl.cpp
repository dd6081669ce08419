/*
 * Drives the network-failed overlay: show builds the widgets, connects the button to the reconnect
 * listener and scales them in; hide scales them out and then releases them. The widgets sit in a
 * view owned by the root screen's screen set, and their existence is the record of whether the
 * overlay is up. Since show may rebuild the overlay during an exit, the exit's last step checks
 * that it still faces the widgets it started with.
 */
#include "screens/overlays/NetworkFailedScreenCtrl.h"

#include "screens/overlays/NetworkFailedScreenView.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/FadeTo.h"
#include "engine/scene/LayerColor.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "screens/root/AppScreen.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"

namespace zv {
namespace {

constexpr uint8_t kDimmedOpacity = 128;

engine::FiniteTimeAction* scaleTo(float d, float scale) {
    return engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, scale));
}

}  // namespace

NetworkFailedScreenView* NetworkFailedScreenCtrl::view() const {
    return screen ? &screen->getScreenSet().get<NetworkFailedScreenView>() : nullptr;
}

bool NetworkFailedScreenCtrl::isShowing() const {
    NetworkFailedScreenView* failed = view();
    return failed && failed->isInited();
}

void NetworkFailedScreenCtrl::show(const std::string& message) {
    NetworkFailedScreenView* failed = view();
    if (!failed) {
        ZV_LOG("--- network-failed overlay without a root screen");
        return;
    }
    // The old set goes first, a leaving one included, so that initWidgets does not add a second
    // set beside it.
    if (failed->isInited()) screen->removeScreenView(*failed);
    failed->initWidgets();

    LabelRichTTF* label = failed->getMessage();
    if (label) label->setString(message);
    if (CommonButton* button = failed->getButton()) {
        // The reconnect listener is read when the button is released, so one set after show is
        // still used.
        button->setButtonUpListener([this](engine::Ref*) {
            if (reconnectListener) {
                // A copy, so that a listener which sets another reconnect listener does not
                // destroy the function being run.
                const Callback listener = reconnectListener;
                listener(nullptr);
            }
        });
    }
    engine::LayerColor* background = failed->getBackground();
    engine::Node* holder = failed->getButtonHolder();
    if (background) background->setOpacity(0);
    holder->setScale(0);
    // Read before the scale is zeroed, so that the entrance can return to it. The holder can
    // simply end at 1, because the button inside it carries its own scale.
    const float labelScale = label ? label->getScale() : 1;
    if (label) label->setScale(0);
    failed->getScreenWidgets().addToScreen(screen);

    const float d = Config::getInstance()->screenShowTime;
    if (label) label->runAction(scaleTo(d, labelScale));
    holder->runAction(scaleTo(d, 1));
    if (background) background->runAction(engine::FadeTo::create(d, kDimmedOpacity));
}

void NetworkFailedScreenCtrl::hide() {
    if (!isShowing()) return;
    NetworkFailedScreenView* failed = view();
    // Keeps the player from asking for another reconnect while the overlay shrinks.
    if (CommonButton* button = failed->getButton()) button->setEnabled(false);

    const float d = Config::getInstance()->screenShowTime;
    if (engine::LayerColor* background = failed->getBackground()) background->runAction(engine::FadeOut::create(d));
    engine::Node* holder = failed->getButtonHolder();
    LabelRichTTF* label = failed->getMessage();
    // The message's exit ends with the removal; only the widgets this exit
    // began with are taken away.
    engine::Node* last = label ? static_cast<engine::Node*>(label) : holder;
    // Without a message the holder is `last` and gets its exit from the sequence below, so it
    // needs no action here.
    if (label) holder->runAction(scaleTo(d, 0));
    last->runAction(engine::Sequence::create(scaleTo(d, 0), engine::Call::create([this, failed, holder] {
                                                 // A show during the exit has put a new holder in
                                                 // place, and an exit that already ended leaves null
                                                 // here; in both cases there is nothing of this exit
                                                 // left to remove.
                                                 if (failed->getButtonHolder() != holder) return;
                                                 ScreenViewTool& widgets = failed->getScreenWidgets();
                                                 widgets.removeFromScreen(screen);
                                                 widgets.clear();
                                             })));
}

void NetworkFailedScreenCtrl::setEnabled(bool enabled) {
    NetworkFailedScreenView* failed = view();
    // The button is null while the overlay is hidden, so a call made then has no effect and is not
    // remembered for the next show.
    if (CommonButton* button = failed ? failed->getButton() : nullptr) button->setEnabled(enabled);
}

}  // namespace zv
