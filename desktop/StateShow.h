#pragma once

#include <string>
#include <vector>

namespace zv {
class AppScreen;
}

namespace desktop {

// Shows one of the root screen's states: walks the game's own transitions
// along the shortest chain of the transition table, one transition at a
// time as frames pass. Before any launch it puts the root screen in the
// running scene, with the search paths of the largest device, and starts
// at "EmptyState" (empty screens: no player, no feed); after a launch it
// starts at the screen the launch reached, with the data the launch loaded.
class StateShow {
public:
    // Every state a transition of the table leads to, and "EmptyState".
    static std::vector<std::string> allStates();
    // The states passed on the way from "EmptyState", the target last;
    // empty for "EmptyState" itself, and for a state no chain reaches.
    static std::vector<std::string> pathTo(const std::string& state);
    // The same from another state: empty for the state itself and when no
    // chain leads there.
    static std::vector<std::string> pathBetween(const std::string& from, const std::string& state);
    static void useDeviceSearchPaths();

    explicit StateShow(std::string state);
    // False with a log line when no chain leads there or the root screen
    // cannot be built. A root screen that shows a state already is where
    // the chain starts.
    bool start();
    // Once a frame: starts the next transition when the last one ended;
    // true when the state is shown.
    bool update();
    bool done() const { return done_; }
    // Where the chain began.
    const std::string& startState() const { return from_; }
    zv::AppScreen* root() const { return root_; }

private:
    std::string state_;
    std::string from_;
    std::vector<std::string> path_;
    size_t next_ = 0;
    zv::AppScreen* root_ = nullptr;
    bool done_ = false;
};

}  // namespace desktop
