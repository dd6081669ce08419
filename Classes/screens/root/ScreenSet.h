#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zv {

class AppScreen;
class Command;
class ScreenCtrl;
class ScreenState;
class ScreenView;

// Every screen's view and controller as the root screen holds them, found by
// type, so that a flow can drive a screen without knowing how the root screen
// is assembled. Made by the root screen with it and alive as long as it is.
// Main thread only.
class ScreenSet {
public:
    virtual ~ScreenSet() = default;

    // The view or controller whose type is exactly `type`; null when the root
    // screen has none.
    virtual void* find(const std::type_info& type) = 0;

    // The screens the transitions name by their view ids, each view with its
    // controller, in a fixed order.
    virtual std::vector<std::pair<ScreenView*, ScreenCtrl*>> namedScreens() = 0;

    // A new state of a morph kind between two named screens (the quiz
    // screens'), on that view and controller; null when `kind` is no morph.
    virtual ScreenState* newMorphState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) = 0;

    // A new command for a transition step that only the screens above the
    // framework know (the flying avatar's), on `screen`; null when `step` is
    // none of them.
    virtual Command* newScreensCommand(const std::string& step, AppScreen* screen) = 0;

    // The root screen's state without any screen, current after init and
    // after clearing.
    virtual ScreenState& emptyState() = 0;

    // One of the root screen's own states (the empty state and the flying
    // avatar's) by its id; null when it has none of that id.
    virtual ScreenState* ownState(const std::string& id) = 0;

    // The controllers learn the root screen, once its transitions are set up.
    virtual void initScreens() = 0;

    // Every screen's widgets off the root screen and released; the test-mode
    // screen, whose view goes with them, closed.
    virtual void clearScreens() = 0;

    // The test-mode screen opened over the current one (the header's secret
    // tap series).
    virtual void showTestModeScreen() = 0;

    // The view or controller of type T, which the root screen has.
    template <class T>
    T& get() {
        void* found = find(typeid(T));
        assert(found);
        return *static_cast<T*>(found);
    }

    // Defined with the root screen's assembly; called by the root screen's
    // constructor.
    static std::unique_ptr<ScreenSet> make(AppScreen& screen);
};

// The root screen's screen set; null when there is no root screen.
ScreenSet* screenSet();

// The view or controller of type T of the root screen; null when there is no
// root screen or it has none.
template <class T>
T* findScreen() {
    ScreenSet* set = screenSet();
    return set ? static_cast<T*>(set->find(typeid(T))) : nullptr;
}

}  // namespace zv
