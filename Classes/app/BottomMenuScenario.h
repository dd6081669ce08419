#pragma once

#include "core/flow/Scenario.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

class BottomMenuCtrl;
class HeaderCtrl;

// Gives the bottom menu its meaning: a click on one of the five buttons is
// logged to analytics and becomes a transition, and whenever a transition
// begins the menu and the header are brought in step with the screens at
// the next tick (which button looks pressed, whether the menu and the
// header show, whether the menu takes clicks).
class BottomMenuScenario : public Scenario {
public:
    // Answers whether the player's profile has no power-ups; the owner of
    // the models passes it. Without one the player has power-ups.
    explicit BottomMenuScenario(std::function<bool()> withoutPowerups = {});
    // Takes its click listener back from the menu.
    ~BottomMenuScenario() override;

    // What a click on button `index` does once the menu has stored it: the
    // analytics event, then the transition; nothing for another index.
    void click(int32_t index);

private:
    // The rules, in order; later ones may override earlier ones.
    void applyRules(const std::string& from, const std::string& to);

    std::function<bool()> withoutPowerups;
};

}  // namespace zv
