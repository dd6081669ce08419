/*
 * Keeps what a state acts on and reports the end of its animations. The state alone owns the
 * shared pointer to its own address, so weak pointers made from it expire when the state is
 * destroyed.
 */
#include "screens/states/ScreenState.h"

#include "core/config/Config.h"
#include "screens/framework/ScreenView.h"

namespace zv {

ScreenState::ScreenState() : self(std::make_shared<ScreenState*>(this)) {}

ScreenState::ScreenState(ScreenView* view) : ScreenState() { screenView = view; }

ScreenState::ScreenState(ScreenView* view, ScreenCtrl* ctrl) : ScreenState(view) { screenCtrl = ctrl; }

ScreenState::~ScreenState() = default;

void ScreenState::setShownListener(const Callback& listener) { shownListener = listener; }

void ScreenState::shown() {
    if (!shownListener) return;
    // Called through a local copy, because deleting the state would destroy the member while it
    // runs.
    Callback listener = shownListener;
    listener(nullptr);
}

std::string ScreenState::viewId() const { return screenView ? screenView->getId() : std::string(); }

float ScreenState::showTime() { return Config::getInstance()->screenShowTime; }

std::function<void()> ScreenState::shownLater() const {
    // Holds the weak pointer instead of this, since an action may outlast the state; lock() then
    // fails and nothing is called.
    std::weak_ptr<ScreenState*> state = self;
    return [state] {
        if (auto alive = state.lock()) (*alive)->shown();
    };
}

}  // namespace zv
