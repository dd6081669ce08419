#pragma once

#include <string>
#include <unordered_map>
#include <utility>

namespace zv {

class AppScreen;
class Command;
class CommandStream;
class ScreenCtrl;
class ScreenState;
class ScreenView;

// Reads the command list of a transition written as text and builds it on
// the root screen's views, so each list reads the way the screens change:
//   set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); show Footer Main
// A step is "set" or "show", a view id and a state kind (Main, Add,
// Remove, MovedLeft, MovedRight, MovedUpOneHeight, MovedDownOneHeight,
// ScaledZero, Scaled, ScaledSequentially, SetPositions, or one of the quiz
// screens' morphs); seq(...) runs its steps one after another, all(...)
// together; a word registered with addShared() stands for a shared command.
// Every command and state is new and owned by the stream it is put in,
// except the shared ones. Main thread only.
class TransitionScript {
public:
    explicit TransitionScript(AppScreen* screen);

    // Wherever a list writes `word` (for instance "set EmptyState"), a new
    // stand-in that runs `shared` and never frees it.
    void addShared(const std::string& word, Command& shared);

    // Groups nest at most this deep; a deeper one is refused like a bad step.
    static constexpr int kMaxNesting = 8;

    // Appends the steps of `list` to `stream` in order. A step that cannot
    // be read is logged and left out; the result is then false.
    bool fill(CommandStream& stream, const std::string& list) const;
    // A new main state of the screen with that view id; null, logged, when
    // no screen has it.
    ScreenState* newMainState(const std::string& viewId) const;
    // The screen with that view id; false when there is none.
    bool findScreen(const std::string& viewId, ScreenView*& view, ScreenCtrl*& ctrl) const;

private:
    bool fill(CommandStream& stream, const std::string& list, int nesting) const;
    Command* newStep(const std::string& step, bool& ok, int nesting) const;
    ScreenState* newState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) const;

    AppScreen* screen = nullptr;
    std::unordered_map<std::string, std::pair<ScreenView*, ScreenCtrl*>> screens;
    std::unordered_map<std::string, Command*> shared;
};

}  // namespace zv
