/*
 * Puts the test mode's widgets on the root screen and takes them off again. show() needs a screen
 * set beforehand; called while open, it closes the old widgets and builds new ones. The buttons go
 * through the stored listeners.
 */
#include "menus/TestModeScreenCtrl.h"

#include "screens/root/AppScreen.h"

#include "engine/ui/Button.h"
#include "menus/TestModeScreenView.h"

namespace zv {

void TestModeScreenCtrl::show() {
    if (!screen) return;
    // Each opening starts afresh: the stored server read again, no box ticked.
    if (shown) hide();
    shown = true;
    TestModeScreenView& view = screen->getScreenSet().get<TestModeScreenView>();
    view.initWidgets();
    // Wraps a listener so that it runs only when a touch ends on the button, not when it begins or
    // moves; an empty listener is skipped.
    auto onEnd = [](const Callback& listener) {
        return [listener](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && listener) listener(nullptr);
        };
    };
    // Read at the touch: the scenario may set its listeners later.
    if (view.saveButton)
        view.saveButton->addTouchEventListener(
            [this, onEnd](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onEnd(saveAndCloseListener)(sender, type); });
    if (view.crashButton)
        view.crashButton->addTouchEventListener(
            [this, onEnd](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onEnd(crashListener)(sender, type); });
    view.getScreenWidgets().addToScreen(screen);
}

void TestModeScreenCtrl::hide() {
    shown = false;
    if (!screen) return;
    ScreenViewTool& widgets = screen->getScreenSet().get<TestModeScreenView>().getScreenWidgets();
    // Removal comes before clear(), which empties the collection that removal works from. Clearing
    // lets the next show() build into an empty one.
    widgets.removeFromScreen(screen);
    widgets.clear();
}

}  // namespace zv
