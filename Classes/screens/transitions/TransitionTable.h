#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

class AppScreen;
class TransitionScript;

namespace heap {
class Transition;
}  // namespace heap

enum class TransitionKind { MoveLeft, MoveRight, ScaleSequentially, HandBuilt };

// One change the game can make between two screens. `from` and `to` are
// view ids; `from` may also be "EmptyState", the root screen without any
// screen. A hand-built entry carries its command list in the script form
// of TransitionScript; the ready-made kinds carry none.
struct TransitionEntry {
    const char* from;
    const char* to;
    TransitionKind kind;
    const char* commands;

    // The names the screens are addressed by, and the transition's id.
    std::string fromState() const;
    std::string toState() const;
    std::string id() const;
};

// Every screen change of the game, fixed for the whole run.
class TransitionTable {
public:
    static const std::vector<TransitionEntry>& entries();

    // The states of the shortest chain of entries from `from` to `to`, `to`
    // last and `from` left out; empty when no chain leads there.
    static std::vector<std::string> pathBetween(const std::string& from, const std::string& to);

    // One new transition per entry, on the root screen's views; null for an
    // entry whose screens the root screen lacks (logged).
    static std::unique_ptr<heap::Transition> build(const TransitionEntry& entry, AppScreen* screen,
                                                   const TransitionScript& script);
};

}  // namespace zv
