#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class Hourglass;

// The loading screen, shown from launch until the start-up chain has
// finished: a running hourglass under the start-screen tagline. Its widgets
// are the hourglass holder (registered at scale 0, so it grows in) and the
// tagline. Addressed as "LoadingScreenState".
class LoadingScreenView : public ScreenView {
public:
    static constexpr const char* kTagline = "the guilt-free addiction";

    std::string getId() const override;
    void initWidgets() override;

    // Null while the widgets do not exist.
    Hourglass* getHourglass() const { return isInited() ? hourglass : nullptr; }
    engine::Node* getHourglassHolder() const { return isInited() ? holder : nullptr; }

    // The start-screen tagline under the header logo, at its place and scale.
    static engine::Label* createTagline();

private:
    Hourglass* hourglass = nullptr;
    engine::Node* holder = nullptr;
};

}  // namespace zv
