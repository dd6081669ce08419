/*
 * Animates the busy overlay in and out, working on the view kept in the root screen's screen set.
 * The controller has no flag of its own: whether the view's widgets exist is the state. show
 * builds them, and the callback that ends hide's sequence releases them, so the overlay counts as
 * showing until its exit is over.
 */
#include "screens/overlays/BusyScreenCtrl.h"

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
#include "screens/overlays/BusyScreenView.h"
#include "ui/Hourglass.h"

namespace zv {
namespace {

// Out of 255, so about half opaque; the same alpha as the colour the view gives its background.
constexpr uint8_t kDimmedOpacity = 128;

}  // namespace

BusyScreenView* BusyScreenCtrl::view() const { return screen ? &screen->getScreenSet().get<BusyScreenView>() : nullptr; }

bool BusyScreenCtrl::isShowing() const {
    BusyScreenView* busy = view();
    return busy && busy->isInited();
}

void BusyScreenCtrl::show() {
    BusyScreenView* busy = view();
    if (!busy) {
        ZV_LOG("--- busy overlay without a root screen");
        return;
    }
    if (busy->isInited()) return;
    busy->initWidgets();
    engine::Node* holder = busy->getHolder();
    engine::LayerColor* background = busy->getBackground();
    // The start values are set before the widgets join the screen, so the overlay cannot be drawn
    // at full size and full dimming before the entrance begins.
    holder->setScale(0);
    if (background) background->setOpacity(0);
    busy->getScreenWidgets().addToScreen(screen);

    const float d = Config::getInstance()->screenShowTime;
    Hourglass* hourglass = busy->getHourglass();
    // The sequence holds the hourglass still until its holder has reached full size.
    holder->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, 1)),
        engine::Call::create([hourglass] {
            if (hourglass) hourglass->runInfinite();
        })));
    if (background) background->runAction(engine::FadeTo::create(d, kDimmedOpacity));
}

void BusyScreenCtrl::hide() {
    // The getters return null without widgets, so this guard is what lets the holder be used below
    // without a test.
    if (!isShowing()) return;
    BusyScreenView* busy = view();
    if (Hourglass* hourglass = busy->getHourglass()) hourglass->pause();

    const float d = Config::getInstance()->screenShowTime;
    if (engine::LayerColor* background = busy->getBackground()) background->runAction(engine::FadeOut::create(d));
    // The first exit to end takes the widgets away; its removal stops any
    // later exit still running on them.
    busy->getHolder()->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, 0)),
        engine::Call::create([this, busy] {
            ScreenViewTool& widgets = busy->getScreenWidgets();
            // Both steps are needed: the first takes the widgets off the root screen, the second
            // empties the view so that the next show can build a new set.
            widgets.removeFromScreen(screen);
            widgets.clear();
        })));
}

}  // namespace zv
