/*
 * Runs one slide at a time and owns its state while it moves.
 */
#include "screens/frame/ScreenSlide.h"

#include "screens/states/ScreenStateMain.h"

namespace zv {

ScreenSlide::ScreenSlide() = default;
ScreenSlide::~ScreenSlide() = default;

void ScreenSlide::to(std::unique_ptr<ScreenStateMain> state) {
    state->init();
    if (state->isSet()) return;
    ScreenStateMain* moving = state.get();
    moving->setShownListener([this, moving](void*) {
        // A report from any other state must not destroy the current one.
        if (running.get() == moving) running.reset();
    });
    // Destroys a slide still under way.
    running = std::move(state);
    moving->show();
}

}  // namespace zv
