#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <vector>

namespace engine {
namespace ui {

class RadioButton;

// Keeps at most one of its radio buttons selected and reports each change
// of the selection once, whether by a tap or by index. The buttons are
// retained, not added as children: they sit wherever the screen puts them.
// Unless no selection is allowed, the first button added is selected.
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using EventCallback = std::function<void(RadioButton*, int index, EventType)>;

    ENGINE_CREATE_FUNC(RadioButtonGroup)

    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    size_t getNumberOfRadioButtons() const { return buttons_.size(); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // -1 when none is selected.
    int getSelectedButtonIndex() const;

    // A bad index or a button of another group is logged and ignored.
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    void setSelectedButtonWithoutEvent(int index);
    void setSelectedButtonWithoutEvent(RadioButton* button);

    void setAllowedNoSelection(bool allowed) { allowedNoSelection_ = allowed; }
    bool isAllowedNoSelection() const { return allowedNoSelection_; }

protected:
    RadioButtonGroup() = default;
    ~RadioButtonGroup() override;

private:
    friend class RadioButton;

    // A tap on one of the group's buttons.
    void onButtonTapped(RadioButton* button);
    // Returns whether the selection changed.
    bool select(RadioButton* button);
    void dispatchSelectChanged();
    int indexOf(const RadioButton* button) const;

    std::vector<RadioButton*> buttons_;  // retained
    RadioButton* selected_ = nullptr;
    bool allowedNoSelection_ = false;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
