/*
 * Slides the logo in and out and compares taps on its two halves with a stored code. init() ties
 * the buttons to checkTestMode(), where the first tap of a series starts a timer and a matching
 * series opens the test mode screen. create() puts the header on the root screen in its hidden
 * place, from which show() can slide it in.
 */
#include "screens/frame/HeaderCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/frame/HeaderView.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedUpOneHeight.h"

#include "engine/ui/Button.h"

namespace zv {
namespace {

AppScreen* rootScreen() { return AppScreenCtrl::getInstance()->get(); }

}  // namespace

HeaderCtrl::HeaderCtrl() = default;
HeaderCtrl::~HeaderCtrl() = default;

const std::vector<int32_t>& HeaderCtrl::testModeTapCodeSetting() {
    static const std::vector<int32_t> code = {2, 1, 1, 2, 2, 1};
    return code;
}

void HeaderCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<HeaderView*>(screenView);
    testModeTapCode = testModeTapCodeSetting();
    if (!view) return;
    // Makes one listener per button, with the button number captured by value because the listener
    // outlives this call. Only BEGAN counts, so a press and its release add one entry, not two.
    const auto onBegan = [this](int button) {
        return [this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN) checkTestMode(button);
        };
    };
    if (engine::ui::Button* left = view->getLeftButton()) left->addTouchEventListener(onBegan(1));
    if (engine::ui::Button* right = view->getRightButton()) right->addTouchEventListener(onBegan(2));
}

void HeaderCtrl::setEnabled(bool) {}

void HeaderCtrl::show() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMain>(&screen->getScreenSet().get<HeaderView>(), this));
}

void HeaderCtrl::hide() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMovedUpOneHeight>(&screen->getScreenSet().get<HeaderView>(), this));
}

bool HeaderCtrl::isShown() const {
    AppScreen* screen = rootScreen();
    return screen && screen->getScreenSet().get<HeaderView>().isInMainPosition();
}

void HeaderCtrl::create() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    HeaderView& headerView = screen->getScreenSet().get<HeaderView>();
    ScreenStateAdd add(&headerView, this);
    ScreenStateMovedUpOneHeight hidden(&headerView, this);
    add.setScreen(screen);
    hidden.setScreen(screen);
    // The header is added before the hidden state is initialised and set, so the move up works on
    // widgets that are already on the screen.
    add.set();
    hidden.init();
    hidden.set();
}

void HeaderCtrl::checkTestMode(int button) {
    if (!testModeTapsEnabled) return;
    AppScreen* screen = rootScreen();
    if (!screen) return;
    // A series whose reset timer was unscheduled with the root's other
    // callbacks starts over, as it would have after its 5 seconds.
    if (!enteredTaps.empty() && !screen->isScheduled(kTestModeTimer)) resetTestModeSet();
    // Later taps do not restart the timer, so the whole code has to fit in the 5 seconds counted
    // from the first tap.
    if (enteredTaps.empty())
        screen->scheduleOnce([this](float) { resetTestModeSet(); }, kTestModeSeconds, kTestModeTimer);
    enteredTaps.push_back(button);
    // The whole series is compared, not its tail: one stray tap before a right code of six gives
    // seven entries and no match until the series is reset. After a match the taps stay listed, so
    // further taps in the same series do not open the screen again.
    if (enteredTaps == testModeTapCode) screen->getScreenSet().showTestModeScreen();
}

void HeaderCtrl::resetTestModeSet() { enteredTaps.clear(); }

}  // namespace zv
