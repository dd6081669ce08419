#pragma once

#include "screens/framework/ScreenView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Layer;
namespace ui {
class Button;
class CheckBox;
class RadioButtonGroup;
}  // namespace ui
}  // namespace engine

namespace zv {

// The developer test mode, opened over the current screen by the header's
// hidden tap code; in no transition. Each build reads the stored server
// again and starts with every box unticked.
class TestModeScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // The servers to choose from, host names: the default game server first.
    // The build's pair unless the host names its own in ZV_TEST_SERVERS.
    static std::vector<std::string>& serversSetting();
    // The servers of a comma-separated list (blanks around names dropped);
    // empty unless it names at least two.
    static std::vector<std::string> serversFrom(const std::string& list);

    engine::Layer* overlay = nullptr;
    engine::ui::Button* saveButton = nullptr;
    engine::ui::CheckBox* resetSessionBox = nullptr;
    engine::ui::CheckBox* firstStartBox = nullptr;
    engine::ui::CheckBox* tutorialBox = nullptr;
    engine::ui::CheckBox* clearCacheBox = nullptr;
    engine::ui::Button* crashButton = nullptr;
    engine::ui::RadioButtonGroup* serverGroup = nullptr;
    int32_t initialServer = 0;
    int32_t selectedServer = 0;
    std::vector<std::string> servers;
};

}  // namespace zv
