#pragma once

#include "core/flow/Callback.h"
#include "screens/commands/CommandSequence.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/commands/ScreenStateShowCommand.h"
#include "screens/transitions/Transition.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

class AppScreen;
class TransitionScript;
struct TransitionEntry;

// The one place where the visible screen changes. It finds the transition
// for a pair of screen-state names, runs one at a time, remembers where the
// player came from, announces each request on the event bus
// ("screens.makeTransition.before", ".begun", ".ended", each with
// {"from", "to"}), unlocks input whenever a request ends or is dropped, and
// reports each screen reached to analytics. Main thread only.
class AppScreenTransitionCtrl {
public:
    static constexpr size_t kMaxHistory = 100;

    AppScreenTransitionCtrl();
    ~AppScreenTransitionCtrl();
    AppScreenTransitionCtrl(const AppScreenTransitionCtrl&) = delete;
    AppScreenTransitionCtrl& operator=(const AppScreenTransitionCtrl&) = delete;

    // Called once by the root screen's init: registers every transition of
    // the game's table, bound to that screen. Each is built at its first
    // use, as a run needs few of them.
    void init(AppScreen* screen);
    // Registers under the transition's id, replacing an entry with that id.
    // The transition stays owned by the caller and must outlive the
    // controller's use of it.
    void addTransition(Transition& transition);

    // Logs the request, then the form below with no callback, recording the
    // source in the history.
    bool makeTransition(const std::string& from, const std::string& to);
    // True when the request ended at once (`from` equals `to`) or a
    // transition was started; false when it was dropped: no transition for
    // the pair, or another one running. `onEnd` is called with null before
    // "screens.makeTransition.ended" is published; a dropped request never
    // calls it.
    bool makeTransition(const std::string& from, const std::string& to, const Callback& onEnd, bool pushHistory);
    // From the last destination to the newest history entry, adding no
    // entry; the entry stays taken when the request is dropped.
    bool makeTransitionBack(const Callback& onEnd);

    // Removes and returns the newest history entry; "HomeScreenState" when
    // there is none.
    std::string popPreviousScreenStateName();
    // Clears the busy flag (a reset of the game state).
    void resetTransitionBlocking();
    bool isTransitionPerforming() const { return performing; }
    std::string getPerformingTransitionSrcState() const { return sourceName; }
    std::string getPerformingTransitionDstState() const { return destinationName; }
    // Oldest first.
    const std::deque<std::string>& getHistory() const { return history; }
    // The transition registered under `id`; null when there is none.
    Transition* findTransition(const std::string& id) const;
    // Builds whatever of the table is not built yet.
    size_t getTransitionCount() const;
    // Those built or registered so far.
    size_t getBuiltTransitionCount() const { return table.size(); }

private:
    void unlockInput();

    AppScreen* screen = nullptr;
    bool performing = false;
    std::string sourceName;
    std::string destinationName;
    std::deque<std::string> history;
    // Built transitions by id, and the table's entries not built yet.
    mutable std::unordered_map<std::string, Transition*> table;
    mutable std::unordered_map<std::string, const TransitionEntry*> unbuilt;

    // Commands several transitions share, bound to the root screen's own
    // states; the transitions hold stand-ins, so freeing one leaves these.
    ScreenStateSetCommand emptyStateSet;
    ScreenStateSetCommand flyingAvatarAddSet;
    ScreenStateSetCommand flyingAvatarOnOpponentMatchingScreenSet;
    ScreenStateShowCommand flyingAvatarOnQuestionScreenShow;
    ScreenStateSetCommand flyingAvatarRemoveSet;
    CommandSequence flyingAvatarEndSequence;
    // Reads the entries' command lists; it knows the shared commands.
    std::unique_ptr<TransitionScript> script;
    // The table's transitions; declared last so they go before the shared
    // commands.
    mutable std::vector<std::unique_ptr<Transition>> owned;
};

}  // namespace zv
