/*
 * Keeps a list of retained buttons and a pointer to the selected one, which is null or one of the
 * list. The setters and a tap pass through select(), which moves the selection and says whether it
 * changed; the event goes out on a change. Adding or removing a button can also move the
 * selection, but sends no event.
 */
#include "engine/ui/RadioButtonGroup.h"

#include "engine/base/Log.h"
#include "engine/ui/RadioButton.h"

#include <algorithm>

namespace engine {
namespace ui {

RadioButtonGroup::~RadioButtonGroup() { removeAllRadioButtons(); }

int RadioButtonGroup::indexOf(const RadioButton* button) const {
    const auto it = std::find(buttons_.begin(), buttons_.end(), button);
    return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || indexOf(button) >= 0) return;
    // A button belongs to one group at a time, so it leaves the former one first; that group may
    // then select another of its buttons.
    if (button->group_) button->group_->removeRadioButton(button);
    button->retain();
    button->group_ = this;
    buttons_.push_back(button);
    if (!allowedNoSelection_ && !selected_) {
        select(button);
    } else if (button->isSelected() && button != selected_) {
        // Also reached when no selection is allowed: a button that arrives selected is then
        // unselected, even if the group has no selection yet.
        button->setSelected(false);  // one selection only
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    const int index = indexOf(button);
    if (index < 0) return;
    buttons_.erase(buttons_.begin() + index);
    button->group_ = nullptr;
    if (button == selected_) {
        selected_ = nullptr;
        button->setSelected(false);
        // The first remaining button takes over: with A, B, C and B selected, removing B selects
        // A.
        if (!allowedNoSelection_ && !buttons_.empty()) select(buttons_.front());
    }
    // Released last, because this may destroy the button and the lines above still use it.
    button->release();
}

void RadioButtonGroup::removeAllRadioButtons() {
    selected_ = nullptr;
    std::vector<RadioButton*> buttons;
    // The members are emptied before the first release, so code run by a button's destruction
    // finds an empty group. The buttons keep their selected state.
    buttons.swap(buttons_);
    for (RadioButton* button : buttons) {
        button->group_ = nullptr;
        button->release();
    }
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

// Null is not in the list, so no selection gives -1.
int RadioButtonGroup::getSelectedButtonIndex() const { return indexOf(selected_); }

bool RadioButtonGroup::select(RadioButton* button) {
    if (button == selected_) return false;
    // The old button is unselected before the new one is selected, so the two are not selected
    // together.
    if (selected_) selected_->setSelected(false);
    selected_ = button;
    if (button) button->setSelected(true);
    return true;
}

void RadioButtonGroup::setSelectedButton(int index) {
    RadioButton* button = getRadioButtonByIndex(index);
    if (!button) {
        log("RadioButtonGroup: no button at index %d of %zu; ignored", index, buttons_.size());
        return;
    }
    if (select(button)) dispatchSelectChanged();
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (indexOf(button) < 0) {
        log("RadioButtonGroup: not one of this group's buttons; ignored");
        return;
    }
    if (select(button)) dispatchSelectChanged();
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
    RadioButton* button = getRadioButtonByIndex(index);
    if (!button) {
        log("RadioButtonGroup: no button at index %d of %zu; ignored", index, buttons_.size());
        return;
    }
    select(button);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* button) {
    if (indexOf(button) < 0) {
        log("RadioButtonGroup: not one of this group's buttons; ignored");
        return;
    }
    select(button);
}

void RadioButtonGroup::onButtonTapped(RadioButton* button) {
    if (select(button)) dispatchSelectChanged();
}

void RadioButtonGroup::dispatchSelectChanged() {
    // The callback may remove the button or drop the group; both references last until it returns.
    RefPtr<RadioButtonGroup> self(this);
    RefPtr<RadioButton> button(selected_);
    if (eventCallback_) eventCallback_(selected_, getSelectedButtonIndex(), EventType::SELECT_CHANGED);
}

}  // namespace ui
}  // namespace engine
