#include "screens/BusyScreenCtrl.h"

#include "core/Config.h"
#include "core/ZVLog.h"
#include "engine/Call.h"
#include "engine/Ease.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/LayerColor.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "screens/AppScreen.h"
#include "screens/BusyScreenView.h"
#include "ui/Hourglass.h"

namespace zv {
namespace {

constexpr uint8_t kDimmedOpacity = 128;

}  // namespace

void BusyScreenCtrl::bind(AppScreen* root, BusyScreenView* busyView) {
    screen = root;
    view = busyView;
}

bool BusyScreenCtrl::isShowing() const { return view && view->isInited(); }

void BusyScreenCtrl::show() {
    if (!screen || !view) {
        ZV_LOG("--- busy overlay not bound to the root screen");
        return;
    }
    if (isShowing()) return;
    view->initWidgets();
    engine::Node* holder = view->getHolder();
    engine::LayerColor* background = view->getBackground();
    holder->setScale(0);
    if (background) background->setOpacity(0);
    view->getScreenWidgets().addToScreen(screen);

    const float d = Config::getInstance()->screenShowTime;
    Hourglass* hourglass = view->getHourglass();
    holder->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, 1)),
        engine::Call::create([hourglass] {
            if (hourglass) hourglass->runInfinite();
        })));
    if (background) background->runAction(engine::FadeTo::create(d, kDimmedOpacity));
}

void BusyScreenCtrl::hide() {
    if (!isShowing()) return;
    if (Hourglass* hourglass = view->getHourglass()) hourglass->pause();

    const float d = Config::getInstance()->screenShowTime;
    if (engine::LayerColor* background = view->getBackground()) background->runAction(engine::FadeOut::create(d));
    // The first exit to end takes the widgets away; its removal stops any
    // later exit still running on them.
    view->getHolder()->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(d, 0)),
        engine::Call::create([this] {
            ScreenViewTool& widgets = view->getScreenWidgets();
            widgets.removeFromScreen(screen);
            widgets.clear();
        })));
}

}  // namespace zv
