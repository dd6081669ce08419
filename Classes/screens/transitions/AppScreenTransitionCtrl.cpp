/*
 * Turns a request for two state names into one running transition. The joined names are looked up
 * among the finished transitions first and then among the table entries still waiting, which are
 * built on the spot and moved over. A busy flag, raised before the transition starts and lowered
 * by its completion callback, makes requests that come in between drop out. init() has to run
 * first, since it fills the waiting entries and binds the shared commands.
 */
#include "screens/transitions/AppScreenTransitionCtrl.h"

#include "core/json/ApiObject.h"
#include "core/events/EventBus.h"
#include "core/native/FirebaseManager.h"
#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/overlays/LockScreenCtrl.h"
#include "screens/transitions/Transition.h"
#include "screens/transitions/TransitionScript.h"
#include "screens/transitions/TransitionTable.h"
#include "screens/transitions/heap/Transition.h"

#include <string>

namespace zv {
namespace {

constexpr const char* kHome = "HomeScreenState";
constexpr const char* kStateEnding = "State";

// The name analytics knows a screen by: the state name without "State".
std::string screenName(const std::string& stateName) {
    // "HomeScreenState" has 15 characters and the ending 5, so the first 10, "HomeScreen", remain.
    // Only the length is checked, not the ending itself; a name of 5 characters or fewer comes
    // back whole.
    const size_t ending = std::char_traits<char>::length(kStateEnding);
    return stateName.size() > ending ? stateName.substr(0, stateName.size() - ending) : stateName;
}

}  // namespace

AppScreenTransitionCtrl::AppScreenTransitionCtrl() = default;

AppScreenTransitionCtrl::~AppScreenTransitionCtrl() = default;

void AppScreenTransitionCtrl::init(AppScreen* rootScreen) {
    screen = rootScreen;
    // A repeated init() starts from nothing. The table holds plain pointers into owned, so both
    // are emptied together, and the end sequence is cleared lest its two commands be added twice.
    // Transitions registered by addTransition() are forgotten too.
    table.clear();
    unbuilt.clear();
    owned.clear();
    script.reset();
    flyingAvatarEndSequence.clear();
    if (!screen) return;

    ScreenSet& screens = screen->getScreenSet();
    emptyStateSet.set(screen, &screens.emptyState());
    flyingAvatarAddSet.set(screen, screens.ownState("FlyingAvatarAddState"));
    flyingAvatarOnOpponentMatchingScreenSet.set(screen, screens.ownState("FlyingAvatarOnOpponentMatchingScreenState"));
    flyingAvatarOnQuestionScreenShow.set(screen, screens.ownState("FlyingAvatarOnQuestionScreenState"));
    flyingAvatarRemoveSet.set(screen, screens.ownState("FlyingAvatarRemoveState"));
    // The order counts: the avatar is shown on the question screen first and removed after that.
    flyingAvatarEndSequence.addCommand(&flyingAvatarOnQuestionScreenShow);
    flyingAvatarEndSequence.addCommand(&flyingAvatarRemoveSet);

    script = std::make_unique<TransitionScript>(screen);
    // These words must match the steps in the table's lists letter for letter. They are registered
    // before any entry is built, because a list is read with the words known at that time.
    script->addShared("set EmptyState", emptyStateSet);
    script->addShared("set FlyingAvatarAddState", flyingAvatarAddSet);
    script->addShared("set FlyingAvatarOnOpponentMatchingScreenState", flyingAvatarOnOpponentMatchingScreenSet);
    script->addShared("FlyingAvatarEndSequence", flyingAvatarEndSequence);

    ZV_LOG("AppScreenTransitionCtrl::init 14");
    // Of two entries with the same id, emplace() keeps the first. The stored pointers stay good
    // because the entries live in a static vector that never changes.
    for (const TransitionEntry& entry : TransitionTable::entries()) unbuilt.emplace(entry.id(), &entry);
    ZV_LOG("AppScreenTransitionCtrl::init 15");
}

Transition* AppScreenTransitionCtrl::findTransition(const std::string& id) const {
    auto found = table.find(id);
    if (found != table.end()) return found->second;
    auto entry = unbuilt.find(id);
    if (entry == unbuilt.end()) return nullptr;
    // The reference is to the static table entry, not to the map's node, so it survives the erase.
    // Erasing before building also means that an entry that fails to build is not tried again:
    // later lookups of its id return null.
    const TransitionEntry& toBuild = *entry->second;
    unbuilt.erase(entry);
    std::unique_ptr<heap::Transition> transition = TransitionTable::build(toBuild, screen, *script);
    if (!transition) return nullptr;
    Transition* built = transition.get();
    owned.push_back(std::move(transition));
    table[id] = built;
    return built;
}

size_t AppScreenTransitionCtrl::getTransitionCount() const {
    // The ids are copied first because findTransition() erases from unbuilt, which would break a
    // loop running over it. Entries that fail to build are not counted.
    std::vector<std::string> ids;
    ids.reserve(unbuilt.size());
    for (const auto& entry : unbuilt) ids.push_back(entry.first);
    for (const std::string& id : ids) findTransition(id);
    return table.size();
}

void AppScreenTransitionCtrl::addTransition(Transition& transition) {
    // Keeps an id in only one of the two maps. A transition already built under this id is just
    // unlinked from the table and stays in owned.
    unbuilt.erase(transition.getId());
    table[transition.getId()] = &transition;
}

bool AppScreenTransitionCtrl::makeTransition(const std::string& from, const std::string& to) {
    ZV_LOG("makeTransition from %s to %s", from.c_str(), to.c_str());
    return makeTransition(from, to, Callback(), true);
}

bool AppScreenTransitionCtrl::makeTransition(const std::string& from, const std::string& to, const Callback& onEnd,
                                             bool pushHistory) {
    ApiObject payload;
    payload["from"] = from;
    payload["to"] = to;
    // Published ahead of the checks, so a request that is then dropped has a "before" but neither
    // "begun" nor "ended".
    EventBus::instance()->publish("screens.makeTransition.before", payload);

    if (from == to) {
        // Nothing to run; the busy flag belongs to whatever transition may
        // be running now and is left to it.
        unlockInput();
        if (onEnd) onEnd(nullptr);
        EventBus::instance()->publish("screens.makeTransition.ended", payload);
        return true;
    }

    // "HomeScreenState" and "StatScreenState" give "HomeScreenState_To_StatScreenState", the same
    // form as TransitionEntry::id().
    Transition* found = findTransition(from + "_To_" + to);
    if (!found) {
        ZV_LOG("can not perform transition from %s to %s", from.c_str(), to.c_str());
        unlockInput();
        return false;
    }
    if (performing) {
        ZV_LOG("transition is performing");
        unlockInput();
        return false;
    }

    // Raised before perform(), because commands that all finish at once call back before perform()
    // returns; raised afterwards, the flag would stay up and block later requests.
    performing = true;
    sourceName = from;
    destinationName = to;
    if (pushHistory) {
        history.push_back(from);
        while (history.size() > kMaxHistory) history.pop_front();
    }

    found->perform([this, onEnd, payload, to](void*) {
        // Lowered before onEnd, so that the callback can request the next transition without being
        // dropped as busy.
        performing = false;
        if (onEnd) onEnd(nullptr);
        unlockInput();
        EventBus::instance()->publish("screens.makeTransition.ended", payload);
        FirebaseManager::logScreen(screenName(to));
    });
    EventBus::instance()->publish("screens.makeTransition.begun", payload);
    return true;
}

bool AppScreenTransitionCtrl::makeTransitionBack(const Callback& onEnd) {
    const std::string from = destinationName;
    // With a history of just "HomeScreenState" and "StatScreenState" as the last destination, this
    // runs from the stat screen to home and leaves the history empty.
    const std::string to = popPreviousScreenStateName();
    return makeTransition(from, to, onEnd, false);
}

std::string AppScreenTransitionCtrl::popPreviousScreenStateName() {
    if (history.empty()) return kHome;
    // The text is moved out first, since pop_back() destroys the element.
    std::string previous = std::move(history.back());
    history.pop_back();
    return previous;
}

void AppScreenTransitionCtrl::resetTransitionBlocking() { performing = false; }

void AppScreenTransitionCtrl::unlockInput() {
    if (screen) screen->getLockScreen().setLocked(false);
}

}  // namespace zv
