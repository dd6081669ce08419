#pragma once

#include "engine/ui/CheckBox.h"

namespace engine {
namespace ui {

class RadioButtonGroup;

// A check box that a tap only selects. In a group, selecting one unselects
// the others and the group reports the change.
class RadioButton : public CheckBox {
public:
    ENGINE_CREATE_FUNC(RadioButton)
    static RadioButton* create(const std::string& background, const std::string& cross,
                               TextureResType texType = TextureResType::LOCAL);
    static RadioButton* create(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, TextureResType texType = TextureResType::LOCAL);

    RadioButtonGroup* getGroup() const { return group_; }

protected:
    RadioButton() = default;

    void releaseUpEvent() override;

private:
    friend class RadioButtonGroup;

    RadioButtonGroup* group_ = nullptr;  // not owned; the group clears it
};

}  // namespace ui
}  // namespace engine
