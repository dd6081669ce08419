/*
 * Builds radio buttons and turns a lifted tap into a selection. The widget's touch and click
 * callbacks run first; then the tap goes to the group, which reports the change itself, or,
 * without a group, the button selects itself and sends its own event.
 */
#include "engine/ui/RadioButton.h"

#include "engine/ui/RadioButtonGroup.h"

namespace engine {
namespace ui {

RadioButton* RadioButton::create(const std::string& background, const std::string& cross, TextureResType texType) {
    return create(background, std::string(), cross, std::string(), std::string(), texType);
}

RadioButton* RadioButton::create(const std::string& background, const std::string& backgroundSelected,
                                 const std::string& cross, const std::string& backgroundDisabled,
                                 const std::string& crossDisabled, TextureResType texType) {
    auto* button = new (std::nothrow) RadioButton();
    return finishCreate(button, button && button->init(background, backgroundSelected, cross, backgroundDisabled,
                                                       crossDisabled, texType));
}

void RadioButton::releaseUpEvent() {
    RefPtr<RadioButton> self(this);  // the callbacks may drop the last other reference
    Widget::releaseUpEvent();
    // Read after the callbacks, so a button that one of them has just selected is not reported a
    // second time here.
    if (isSelected()) return;
    if (group_) {
        group_->onButtonTapped(this);
        return;
    }
    setSelected(true);
    dispatchSelectChangedEvent(true);
}

}  // namespace ui
}  // namespace engine
