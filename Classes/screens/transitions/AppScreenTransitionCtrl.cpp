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
    const size_t ending = std::char_traits<char>::length(kStateEnding);
    return stateName.size() > ending ? stateName.substr(0, stateName.size() - ending) : stateName;
}

}  // namespace

void AppScreenTransitionCtrl::init(AppScreen* rootScreen) {
    screen = rootScreen;
    table.clear();
    owned.clear();
    flyingAvatarEndSequence.clear();
    if (!screen) return;

    ScreenSet& screens = screen->getScreenSet();
    emptyStateSet.set(screen, &screens.emptyState());
    flyingAvatarAddSet.set(screen, screens.ownState("FlyingAvatarAddState"));
    flyingAvatarOnOpponentMatchingScreenSet.set(screen, screens.ownState("FlyingAvatarOnOpponentMatchingScreenState"));
    flyingAvatarOnQuestionScreenShow.set(screen, screens.ownState("FlyingAvatarOnQuestionScreenState"));
    flyingAvatarRemoveSet.set(screen, screens.ownState("FlyingAvatarRemoveState"));
    flyingAvatarEndSequence.addCommand(&flyingAvatarOnQuestionScreenShow);
    flyingAvatarEndSequence.addCommand(&flyingAvatarRemoveSet);

    TransitionScript script(screen);
    script.addShared("set EmptyState", emptyStateSet);
    script.addShared("set FlyingAvatarAddState", flyingAvatarAddSet);
    script.addShared("set FlyingAvatarOnOpponentMatchingScreenState", flyingAvatarOnOpponentMatchingScreenSet);
    script.addShared("FlyingAvatarEndSequence", flyingAvatarEndSequence);

    for (const TransitionEntry& entry : TransitionTable::entries()) {
        std::unique_ptr<heap::Transition> transition = TransitionTable::build(entry, screen, script);
        if (transition) owned.push_back(std::move(transition));
    }
    ZV_LOG("AppScreenTransitionCtrl::init 14");
    for (const std::unique_ptr<Transition>& transition : owned) addTransition(*transition);
    ZV_LOG("AppScreenTransitionCtrl::init 15");
}

Transition* AppScreenTransitionCtrl::findTransition(const std::string& id) const {
    auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

void AppScreenTransitionCtrl::addTransition(Transition& transition) { table[transition.getId()] = &transition; }

bool AppScreenTransitionCtrl::makeTransition(const std::string& from, const std::string& to) {
    ZV_LOG("makeTransition from %s to %s", from.c_str(), to.c_str());
    return makeTransition(from, to, Callback(), true);
}

bool AppScreenTransitionCtrl::makeTransition(const std::string& from, const std::string& to, const Callback& onEnd,
                                             bool pushHistory) {
    ApiObject payload;
    payload["from"] = from;
    payload["to"] = to;
    EventBus::instance()->publish("screens.makeTransition.before", payload);

    if (from == to) {
        // Nothing to run; the busy flag belongs to whatever transition may
        // be running now and is left to it.
        unlockInput();
        if (onEnd) onEnd(nullptr);
        EventBus::instance()->publish("screens.makeTransition.ended", payload);
        return true;
    }

    auto found = table.find(from + "_To_" + to);
    if (found == table.end()) {
        ZV_LOG("can not perform transition from %s to %s", from.c_str(), to.c_str());
        unlockInput();
        return false;
    }
    if (performing) {
        ZV_LOG("transition is performing");
        unlockInput();
        return false;
    }

    performing = true;
    sourceName = from;
    destinationName = to;
    if (pushHistory) {
        history.push_back(from);
        while (history.size() > kMaxHistory) history.pop_front();
    }

    found->second->perform([this, onEnd, payload, to](void*) {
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
    const std::string to = popPreviousScreenStateName();
    return makeTransition(from, to, onEnd, false);
}

std::string AppScreenTransitionCtrl::popPreviousScreenStateName() {
    if (history.empty()) return kHome;
    std::string previous = std::move(history.back());
    history.pop_back();
    return previous;
}

void AppScreenTransitionCtrl::resetTransitionBlocking() { performing = false; }

void AppScreenTransitionCtrl::unlockInput() {
    if (screen) screen->getLockScreen().setLocked(false);
}

}  // namespace zv
