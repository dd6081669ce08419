/*
 * Holds the list of possible screen changes, finds routes through it, and makes runnable
 * transitions from its entries. Each entry names a screen left, a screen entered and a way of
 * changing. Lookups and route finding work with state names derived from these, while building
 * uses the bare names as view ids. A ready-made kind needs only the two screens; a hand-built one
 * has its text list read by the script, and the resulting commands are handed to the new
 * transition. Entries are never altered, so other code may keep pointers to them.
 */
#include "screens/transitions/TransitionTable.h"

#include "core/log/ZVLog.h"
#include "screens/commands/CommandStream.h"
#include "screens/states/ScreenState.h"
#include "screens/transitions/TransitionScript.h"
#include "screens/transitions/heap/Transition.h"

#include <algorithm>
#include <deque>
#include <map>

namespace zv {
namespace {

// The one name in the table that is already a state name. It stands for the empty root screen.
constexpr const char* kEmptyState = "EmptyState";

// Makes a state name from a table name: "HomeScreen" becomes "HomeScreenState", while "EmptyState"
// stays as it is. Without that exception it would become "EmptyStateState", and a request from the
// empty state would find no entry. The name must not be null, since a string is built from it.
std::string stateOf(const char* name) {
    const std::string text = name;
    return text == kEmptyState ? text : text + "State";
}

}  // namespace

// The entry stores the bare name because build() needs it as a view id; the state name is made
// anew on each call.
std::string TransitionEntry::fromState() const { return stateOf(from); }

std::string TransitionEntry::toState() const { return stateOf(to); }

// The pair from "HomeScreen" to "FAQScreen" gives "HomeScreenState_To_FAQScreenState". The
// controller joins the names of a request in the same way, and Transition::getId() uses the same
// joint, so a change to it has to be made in all three places or lookups fail.
std::string TransitionEntry::id() const { return fromState() + "_To_" + toState(); }

// Ready-made slides first, by the screen left; then the transitions that move
// the header or the footer along, start from the empty root screen, morph
// the quiz screens or carry the flying avatar, filled step by step.
const std::vector<TransitionEntry>& TransitionTable::entries() {
    // Each entry runs one way only; a way back needs an entry of its own. The ready-made kinds
    // carry a null list, a hand-built one must have a list. Such a list begins with a set step on
    // the state being left, because Transition::getId() takes the first half of the id from the
    // first command. Outer steps start together in the order written, so a view is added before it
    // is moved to its starting place, and it stands there before its show step begins. A pair
    // should appear once, as the controller keeps the first entry of an id.
    static const std::vector<TransitionEntry> table = {
        {"AddAFriendScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"AddAFriendScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"AddAFriendScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"AddAFriendScreen", "PlayAFriendScreen", TransitionKind::MoveRight, nullptr},
        {"AddAFriendScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"AddAFriendScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"CategoryScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"CategoryScreen", "PowerUpShopScreen", TransitionKind::MoveLeft, nullptr},
        {"CategoryScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"CategoryScreen", "StatScreen", TransitionKind::MoveLeft, nullptr},
        {"CategoryScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"EasyStartScreen", "LogInScreen", TransitionKind::MoveLeft, nullptr},
        {"EasyStartScreen", "OpponentMatchingScreen", TransitionKind::MoveLeft, nullptr},
        {"EasyStartScreen", "PlayAFriendScreen", TransitionKind::MoveLeft, nullptr},
        {"EmptyScreen", "EmptyScreen2", TransitionKind::MoveLeft, nullptr},
        {"EmptyScreen2", "EmptyScreen", TransitionKind::MoveLeft, nullptr},
        {"FAQScreen", "LogInScreen", TransitionKind::MoveRight, nullptr},
        {"FAQScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"FAQScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"GalleryScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"HomeScreen", "CategoryScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "PlayAFriendScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "PowerUpShopScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "QSNextActionLoggedInScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "QSResultScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "QSResultWithFriendScreen", TransitionKind::MoveLeft, nullptr},
        {"HomeScreen", "StatScreen", TransitionKind::MoveLeft, nullptr},
        {"LogInScreen", "EasyStartScreen", TransitionKind::MoveRight, nullptr},
        {"LogInScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"LogInScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"OpponentMatchingScreen", "EasyStartScreen", TransitionKind::MoveRight, nullptr},
        {"PlayAFriendScreen", "AddAFriendScreen", TransitionKind::MoveLeft, nullptr},
        {"PlayAFriendScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"PlayAFriendScreen", "OpponentMatchingScreen", TransitionKind::MoveLeft, nullptr},
        {"PlayAFriendScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"PlayAFriendScreen", "EasyStartScreen", TransitionKind::MoveRight, nullptr},
        {"PlayAFriendScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"PlayAFriendScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"PlayAFriendScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"PowerUpShopScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"PowerUpShopScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"PowerUpShopScreen", "StatScreen", TransitionKind::MoveLeft, nullptr},
        {"QSNextActionLoggedInScreen", "PlayAFriendScreen", TransitionKind::MoveLeft, nullptr},
        {"QSNextActionLoggedInScreen", "PowerUpShopScreen", TransitionKind::MoveLeft, nullptr},
        {"QSNextActionLoggedInScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"QSQuestionScreen", "QSNextActionLoggedInScreen", TransitionKind::MoveLeft, nullptr},
        {"QSResultScreen", "OpponentMatchingScreen", TransitionKind::MoveLeft, nullptr},
        {"QSResultWithFriendScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"QSResultWithFriendScreen", "OpponentMatchingScreen", TransitionKind::MoveLeft, nullptr},
        {"QSResultWithFriendScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"QSResultWithFriendScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"QSResultWithFriendScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"QSResultWithFriendScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"QSWinLoseScreen", "OpponentMatchingScreen", TransitionKind::MoveLeft, nullptr},
        {"QSWinLoseScreen", "QSNextActionLoggedInScreen", TransitionKind::MoveLeft, nullptr},
        {"SettingsScreen", "LogInScreen", TransitionKind::MoveRight, nullptr},
        {"SettingsScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"SettingsScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"SignUp2Screen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"SignUp2Screen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"SignUpScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"SignUpScreen", "StatScreen", TransitionKind::MoveRight, nullptr},
        {"StatScreen", "FAQScreen", TransitionKind::MoveLeft, nullptr},
        {"StatScreen", "LogInScreen", TransitionKind::MoveLeft, nullptr},
        {"StatScreen", "SettingsScreen", TransitionKind::MoveLeft, nullptr},
        {"StatScreen", "HomeScreen", TransitionKind::MoveRight, nullptr},
        {"StatScreen", "PowerUpShopScreen", TransitionKind::MoveRight, nullptr},
        {"LoadingScreen", "EasyStartScreen", TransitionKind::ScaleSequentially, nullptr},
        {"EmptyState", "EmptyScreen", TransitionKind::HandBuilt,
         "set EmptyState; set Footer Add; set Footer MovedDownOneHeight; set EmptyScreen Add; set EmptyScreen Main; set EmptyScreen ScaledZero; show EmptyScreen Scaled"},
        {"EmptyState", "HomeScreen", TransitionKind::HandBuilt,
         "set EmptyState; set Header Add; set Header Main; set Footer Add; set Footer Main; set HomeScreen Add; set HomeScreen Main"},
        {"EmptyState", "LoadingScreen", TransitionKind::HandBuilt,
         "set EmptyState; set Header Add; set Header SetPositions; set Footer Add; set Footer MovedDownOneHeight; set LoadingScreen Add"},
        {"EmptyState", "OpponentMatchingScreen", TransitionKind::HandBuilt,
         "set EmptyState; set OpponentMatchingScreen Add; set OpponentMatchingScreen Main; set OpponentMatchingScreen ScaledZero; show OpponentMatchingScreen ScaledSequentially; set Header Add; set Header SetPositions; set Footer Add; set Footer MovedDownOneHeight"},
        {"EmptyState", "QSWinLoseScreen", TransitionKind::HandBuilt,
         "set EmptyState; set QSWinLoseScreen Add; set QSWinLoseScreen MovedRight; set QSWinLoseScreen Main; set Header Add; set Header MovedUpOneHeight; set Footer Add; set Footer MovedDownOneHeight"},
        {"FAQScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set FAQScreen Main; seq(show FAQScreen MovedRight; set FAQScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"FAQScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set FAQScreen Main; seq(show FAQScreen MovedLeft; set FAQScreen Remove); set SettingsScreen Add; set SettingsScreen MovedRight; show SettingsScreen Main"},
        {"GalleryScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set GalleryScreen Main; seq(show GalleryScreen MovedRight; set GalleryScreen Remove); show Footer Main; set SettingsScreen Add; set SettingsScreen MovedLeft; show SettingsScreen Main"},
        {"GalleryScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set GalleryScreen Main; seq(show GalleryScreen MovedRight; set GalleryScreen Remove); set SignUp2Screen Add; set SignUp2Screen MovedLeft; show SignUp2Screen Main"},
        {"HomeScreen", "FAQScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); set FAQScreen Add; set FAQScreen MovedRight; show FAQScreen Main"},
        {"HomeScreen", "LogInScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); set LogInScreen Add; set LogInScreen MovedRight; show LogInScreen Main"},
        {"HomeScreen", "OpponentMatchingScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); show Footer MovedDownOneHeight; set OpponentMatchingScreen Add; set OpponentMatchingScreen MovedRight; show OpponentMatchingScreen Main"},
        {"HomeScreen", "QSWinLoseScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(set QSWinLoseScreen Add; set HomeScreen Remove; set QSWinLoseScreen Main)"},
        {"HomeScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); set SettingsScreen Add; set SettingsScreen MovedRight; show SettingsScreen Main"},
        {"HomeScreen", "SignUpScreen", TransitionKind::HandBuilt,
         "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); set SignUpScreen Add; set SignUpScreen MovedRight; show SignUpScreen Main"},
        {"LoadingScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set LoadingScreen Main; seq(show LoadingScreen ScaledZero; set LoadingScreen Remove); show Footer Main; set HomeScreen Add; set HomeScreen ScaledZero; set HomeScreen Main; show HomeScreen ScaledSequentially"},
        {"LoadingScreen", "OpponentMatchingScreen", TransitionKind::HandBuilt,
         "set LoadingScreen Main; seq(show LoadingScreen ScaledZero; set LoadingScreen Remove); set OpponentMatchingScreen Add; set OpponentMatchingScreen Main; set OpponentMatchingScreen ScaledZero; show OpponentMatchingScreen ScaledSequentially"},
        {"LoadingScreen", "QSLoginHardScreen", TransitionKind::HandBuilt,
         "set LoadingScreen Main; seq(show LoadingScreen ScaledZero; set LoadingScreen Remove); set QSLoginHardScreen Add; set QSLoginHardScreen Main; set QSLoginHardScreen ScaledZero; show QSLoginHardScreen ScaledSequentially"},
        {"LoadingScreen", "QSWinLoseScreen", TransitionKind::HandBuilt,
         "set LoadingScreen Main; seq(show LoadingScreen ScaledZero; set LoadingScreen Remove); set QSWinLoseScreen Add; set QSWinLoseScreen ScaledZero; set QSWinLoseScreen Main; show QSWinLoseScreen ScaledSequentially"},
        {"LoadingScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set LoadingScreen Main; seq(show LoadingScreen ScaledZero; set LoadingScreen Remove); set SignUp2Screen Add; set SignUp2Screen Main; set SignUp2Screen ScaledZero; show SignUp2Screen ScaledSequentially"},
        {"LogInScreen", "FAQScreen", TransitionKind::HandBuilt,
         "set LogInScreen Main; seq(show LogInScreen MovedLeft; set LogInScreen Remove); set FAQScreen Add; set FAQScreen MovedRight; show FAQScreen Main"},
        {"LogInScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set LogInScreen Main; seq(show LogInScreen MovedRight; set LogInScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"LogInScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set LogInScreen Main; seq(show LogInScreen MovedLeft; set LogInScreen Remove); set SettingsScreen Add; set SettingsScreen MovedRight; show SettingsScreen Main"},
        {"LogInScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set LogInScreen Main; seq(show LogInScreen MovedLeft; set LogInScreen Remove); set SignUp2Screen Add; set SignUp2Screen MovedRight; show SignUp2Screen Main; show Footer MovedDownOneHeight"},
        {"LogInScreen", "SignUpScreen", TransitionKind::HandBuilt,
         "set LogInScreen Main; seq(show LogInScreen MovedLeft; set LogInScreen Remove); set SignUpScreen Add; set SignUpScreen MovedRight; show SignUpScreen Main"},
        {"OpponentMatchingScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set OpponentMatchingScreen Main; seq(show OpponentMatchingScreen MovedRight; set OpponentMatchingScreen Remove); show Footer Main; set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"OpponentMatchingScreen", "QSQuestionScreen", TransitionKind::HandBuilt,
         "set OpponentMatchingScreen Main; set FlyingAvatarAddState; set FlyingAvatarOnOpponentMatchingScreenState; seq(set QSQuestionScreen Add; set QSQuestionScreen MovedRight; show FlyingAvatarOnOpponentMatchingScreenScaledUpState; all(show Header MovedUpOneHeight; seq(show OpponentMatchingScreen MovedLeft; set OpponentMatchingScreen Remove); show QSQuestionScreen Main); FlyingAvatarEndSequence)"},
        {"PowerUpShopScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set PowerUpShopScreen Main; set HomeScreen Add; set HomeScreen MovedLeft; seq(show PowerUpShopScreen MovedRight; set PowerUpShopScreen Remove); show Footer Main; show HomeScreen Main"},
        {"PowerUpShopScreen", "LogInScreen", TransitionKind::HandBuilt,
         "set PowerUpShopScreen Main; seq(show PowerUpShopScreen MovedLeft; set PowerUpShopScreen Remove); set LogInScreen Add; set LogInScreen MovedRight; show LogInScreen Main"},
        {"QSLoginHardScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSLoginHardScreen Main; seq(show QSLoginHardScreen MovedRight; set QSLoginHardScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"QSLoginHardScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set QSLoginHardScreen Main; seq(show QSLoginHardScreen MovedLeft; set QSLoginHardScreen Remove); set SignUp2Screen Add; set SignUp2Screen MovedRight; show SignUp2Screen Main"},
        {"QSLoginHardScreen", "SignUpScreen", TransitionKind::HandBuilt,
         "set QSLoginHardScreen Main; seq(show QSLoginHardScreen MovedLeft; set QSLoginHardScreen Remove); set SignUpScreen Add; set SignUpScreen MovedRight; show SignUpScreen Main"},
        {"QSLoginSoftScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSLoginSoftScreen Main; seq(show QSLoginSoftScreen MovedRight; set QSLoginSoftScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"QSLoginSoftScreen", "OpponentMatchingScreen", TransitionKind::HandBuilt,
         "set QSLoginSoftScreen Main; seq(show QSLoginSoftScreen MovedRight; set QSLoginSoftScreen Remove); set OpponentMatchingScreen Add; set OpponentMatchingScreen MovedLeft; show OpponentMatchingScreen Main"},
        {"QSLoginSoftScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set QSLoginSoftScreen Main; seq(show QSLoginSoftScreen MovedRight; set QSLoginSoftScreen Remove); set SignUp2Screen Add; set SignUp2Screen MovedLeft; show SignUp2Screen Main"},
        {"QSLoginSoftScreen", "SignUpScreen", TransitionKind::HandBuilt,
         "set QSLoginSoftScreen Main; seq(show QSLoginSoftScreen MovedRight; set QSLoginSoftScreen Remove); set SignUpScreen Add; set SignUpScreen MovedLeft; show Footer Main; show SignUpScreen Main"},
        {"QSNextActionLoggedInScreen", "FAQScreen", TransitionKind::HandBuilt,
         "set QSNextActionLoggedInScreen Main; seq(show QSNextActionLoggedInScreen MovedRight; set QSNextActionLoggedInScreen Remove); set FAQScreen Add; set FAQScreen MovedLeft; show FAQScreen Main"},
        {"QSNextActionLoggedInScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSNextActionLoggedInScreen Main; seq(show QSNextActionLoggedInScreen MovedRight; set QSNextActionLoggedInScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"QSNextActionLoggedInScreen", "OpponentMatchingScreen", TransitionKind::HandBuilt,
         "set QSNextActionLoggedInScreen Main; seq(show QSNextActionLoggedInScreen MovedRight; set QSNextActionLoggedInScreen Remove); show Footer MovedDownOneHeight; set OpponentMatchingScreen Add; set OpponentMatchingScreen MovedLeft; show OpponentMatchingScreen Main"},
        {"QSNextActionLoggedInScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set QSNextActionLoggedInScreen Main; seq(show QSNextActionLoggedInScreen MovedRight; set QSNextActionLoggedInScreen Remove); set SettingsScreen Add; set SettingsScreen MovedLeft; show SettingsScreen Main"},
        {"QSQuestionScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSQuestionScreen Main; set HomeScreen Add; set HomeScreen MovedLeft; seq(set QSQuestionScreen Remove); show Header Main; show Footer Main; show HomeScreen Main"},
        {"QSQuestionScreen", "QSLoginHardScreen", TransitionKind::HandBuilt,
         "set QSQuestionScreen Main; set QSLoginHardScreen Add; set QSLoginHardScreen MovedLeft; seq(show QSQuestionScreen MovedRight; set QSQuestionScreen Remove); show QSLoginHardScreen Main"},
        {"QSQuestionScreen", "QSWinLoseScreen", TransitionKind::HandBuilt,
         "set QSQuestionScreen Main; seq(set QSWinLoseScreen Add; show QSQuestionScreen QuestionToWinLose; set QSQuestionScreen Remove; set QSWinLoseScreen Main)"},
        {"QSResultScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSResultScreen Main; set HomeScreen Add; set HomeScreen MovedLeft; seq(show QSResultScreen MovedRight; set QSResultScreen Remove); show Footer Main; show HomeScreen Main"},
        {"QSResultScreen", "QSLoginHardScreen", TransitionKind::HandBuilt,
         "set QSResultScreen Main; set QSLoginHardScreen Add; set QSLoginHardScreen MovedLeft; seq(show QSResultScreen MovedRight; set QSResultScreen Remove); show QSLoginHardScreen Main"},
        {"QSResultScreen", "QSLoginSoftScreen", TransitionKind::HandBuilt,
         "set QSResultScreen Main; seq(set QSLoginSoftScreen Add; show QSResultScreen ResultToLoginSoft; set QSLoginSoftScreen Main; set QSResultScreen Remove)"},
        {"QSResultScreen", "QSNextActionLoggedInScreen", TransitionKind::HandBuilt,
         "set QSResultScreen Main; seq(set QSNextActionLoggedInScreen Add; show QSResultScreen ResultToNextActionLoggedIn; set QSNextActionLoggedInScreen Main; set QSResultScreen Remove); show Footer Main; show Header Main"},
        {"QSWinLoseScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set QSWinLoseScreen Main; set HomeScreen Add; set HomeScreen MovedLeft; seq(show QSWinLoseScreen MovedRight; set QSWinLoseScreen Remove); show Header Main; show Footer Main; show HomeScreen Main"},
        {"QSWinLoseScreen", "QSLoginHardScreen", TransitionKind::HandBuilt,
         "set QSWinLoseScreen Main; set QSLoginHardScreen Add; set QSLoginHardScreen MovedLeft; seq(show QSWinLoseScreen MovedRight; set QSWinLoseScreen Remove); show QSLoginHardScreen Main"},
        {"QSWinLoseScreen", "QSResultScreen", TransitionKind::HandBuilt,
         "set QSWinLoseScreen Main; seq(set QSResultScreen Add; show QSWinLoseScreen WinLoseToResult; set QSWinLoseScreen Remove; set QSResultScreen Main; show Header Main)"},
        {"QSWinLoseScreen", "QSResultWithFriendScreen", TransitionKind::HandBuilt,
         "set QSWinLoseScreen Main; seq(set QSResultWithFriendScreen Add; set QSResultWithFriendScreen ScaledZero; show QSWinLoseScreen WinLooseToResultWithFriend; set QSResultWithFriendScreen Main; show QSResultWithFriendScreen ScaledSequentially; set QSWinLoseScreen Remove); show Header Main"},
        {"SettingsScreen", "CategoryScreen", TransitionKind::HandBuilt,
         "set SettingsScreen Main; set SettingsScreen MovedLeft; set SettingsScreen Remove; set CategoryScreen Add; set CategoryScreen MovedRight; set CategoryScreen MovedUpOneHeight; show CategoryScreen Main"},
        {"SettingsScreen", "FAQScreen", TransitionKind::HandBuilt,
         "set SettingsScreen Main; seq(show SettingsScreen MovedRight; set SettingsScreen Remove); set FAQScreen Add; set FAQScreen MovedLeft; show FAQScreen Main"},
        {"SettingsScreen", "GalleryScreen", TransitionKind::HandBuilt,
         "set SettingsScreen Main; seq(show SettingsScreen MovedLeft; set SettingsScreen Remove); show Footer MovedDownOneHeight; set GalleryScreen Add; set GalleryScreen MovedRight; show GalleryScreen Main"},
        {"SettingsScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set SettingsScreen Main; seq(show SettingsScreen MovedRight; set SettingsScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"SignUp2Screen", "GalleryScreen", TransitionKind::HandBuilt,
         "set SignUp2Screen Main; seq(show SignUp2Screen MovedLeft; set SignUp2Screen Remove); show Footer MovedDownOneHeight; set GalleryScreen Add; set GalleryScreen MovedRight; show GalleryScreen Main; show Footer MovedDownOneHeight"},
        {"SignUp2Screen", "HomeScreen", TransitionKind::HandBuilt,
         "set SignUp2Screen Main; seq(show SignUp2Screen MovedRight; set SignUp2Screen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"SignUp2Screen", "SettingsScreen", TransitionKind::HandBuilt,
         "set SignUp2Screen Main; seq(show SignUp2Screen MovedLeft; set SignUp2Screen Remove); set SettingsScreen Add; set SettingsScreen MovedRight; show SettingsScreen Main"},
        {"SignUpScreen", "FAQScreen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedLeft; set SignUpScreen Remove); set FAQScreen Add; set FAQScreen MovedRight; show FAQScreen Main"},
        {"SignUpScreen", "HomeScreen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedRight; set SignUpScreen Remove); set HomeScreen Add; set HomeScreen MovedLeft; show HomeScreen Main"},
        {"SignUpScreen", "LogInScreen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedRight; set SignUpScreen Remove); set LogInScreen Add; set LogInScreen MovedLeft; show LogInScreen Main"},
        {"SignUpScreen", "QSLoginHardScreen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedRight; set SignUpScreen Remove); set QSLoginHardScreen Add; set QSLoginHardScreen MovedLeft; show QSLoginHardScreen Main"},
        {"SignUpScreen", "SettingsScreen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedLeft; set SignUpScreen Remove); set SettingsScreen Add; set SettingsScreen MovedRight; show SettingsScreen Main"},
        {"SignUpScreen", "SignUp2Screen", TransitionKind::HandBuilt,
         "set SignUpScreen Main; seq(show SignUpScreen MovedLeft; set SignUpScreen Remove); show Footer MovedDownOneHeight; set SignUp2Screen Add; set SignUp2Screen MovedRight; show SignUp2Screen Main"},
    };
    // Read "set HomeScreen Main; seq(show HomeScreen MovedLeft; set HomeScreen Remove); set
    // FAQScreen Add; set FAQScreen MovedRight; show FAQScreen Main" as five commands. The old
    // screen's slide and the new screen's slide run at the same time, but the removal waits inside
    // the seq group for the old screen's slide to end; as an outer step it would start along with
    // the slide. The deepest list, from the opponent matching screen to the question screen, puts
    // a seq inside an all inside a seq, three levels of the eight the script allows.
    return table;
}

// Breadth-first search over the entries, returning the route with the fewest transitions. Names
// are state names, with the ending. The result leaves out the start and includes the goal: from
// "StatScreenState" to "CategoryScreenState" it is "SettingsScreenState", "CategoryScreenState".
// It is empty both when the two names are equal and when no route exists, so a caller who needs to
// tell these apart must compare the names.
std::vector<std::string> TransitionTable::pathBetween(const std::string& from, const std::string& to) {
    // Maps each state reached to the one it was reached from, and so also serves as the record of
    // visited states. The empty text for the start is only a filler, as the walk back stops before
    // reading it.
    std::map<std::string, std::string> cameFrom{{from, ""}};
    std::deque<std::string> open{from};
    // Ends as soon as the goal has a predecessor, or when no state is left to explore. From
    // "EmptyScreenState" only "EmptyScreen2State" can be reached, so a search for
    // "HomeScreenState" from there runs the queue dry.
    while (!open.empty() && !cameFrom.count(to)) {
        // Copied, because pop_front() destroys the element a reference would point to.
        const std::string at = open.front();
        open.pop_front();
        // There is no index by source state: each state taken from the queue goes through the
        // whole table, and the order of the entries decides which of several equally short routes
        // is found.
        for (const TransitionEntry& entry : entries()) {
            // Skipping states already reached keeps their first and shortest predecessor. It also
            // ends cycles: home leads to the stat screen and back, and without this test the two
            // would be queued again and again.
            if (entry.fromState() != at || cameFrom.count(entry.toState())) continue;
            cameFrom[entry.toState()] = at;
            // New states go to the back, so those one transition away are all explored before
            // those two away. This is what makes the first route found a shortest one.
            open.push_back(entry.toState());
        }
    }
    std::vector<std::string> path;
    // This test has to come before the walk back, which relies on the goal having a chain of
    // predecessors that ends at the start.
    if (!cameFrom.count(to)) return path;
    // In the stat to category example this collects the category state, then the settings state,
    // and stops at the stat state without adding it. Home also leads to the category screen, but
    // settings comes earlier among the stat screen's entries and so was explored first.
    for (std::string at = to; at != from; at = cameFrom[at]) path.push_back(at);
    // The walk went from goal to start; callers get the states in the order in which they are to
    // be visited.
    std::reverse(path.begin(), path.end());
    return path;
}

// Returns a transition ready to perform, or null, logged, when a screen or a needed list is
// missing. The caller owns the result. The script must already know the shared words, as
// hand-built lists are read here and not when the transition runs.
std::unique_ptr<heap::Transition> TransitionTable::build(const TransitionEntry& entry, AppScreen* screen,
                                                         const TransitionScript& script) {
    auto transition = std::make_unique<heap::Transition>();
    // Hand-built entries are handled apart because the screen left need not be a real screen:
    // "EmptyState" appears only in their lists, whereas the kinds further down look up both ends
    // as views.
    if (entry.kind == TransitionKind::HandBuilt) {
        // The bare name is passed, not toState(), because the script finds screens by view id.
        // Whatever the list does, a hand-built transition ends in the main state of the screen
        // entered.
        ScreenState* destination = script.newMainState(entry.to);
        if (!destination || !entry.commands) {
            // Reached with no destination, no list, or neither. The state is still held by a plain
            // pointer here and would leak without this; deleting null does nothing, so one line
            // serves all cases.
            delete destination;
            ZV_LOG("--- transition %s not built", entry.id().c_str());
            return nullptr;
        }
        // From here on the state belongs to the transition, and this function no longer deletes
        // it.
        transition->set(screen, destination);
        // A passing stream, needed because fill() writes to a stream. The commands are then handed
        // over one by one, and the stream must be emptied before it goes out of scope, so that
        // they do not have two owners.
        CommandStream steps;
        // The result is not looked at: a step that cannot be read has been logged and left out,
        // and the transition is built from the rest. For the win/lose to result change, fill()
        // adds two commands, the opening set and one sequence that holds the other five steps.
        script.fill(steps, entry.commands);
        // Keeps the written order, so the opening set step stays first, where Transition::getId()
        // looks for the state being left.
        for (Command* command : steps.getCommands()) transition->addCommand(command);
        // The transition owns them now.
        steps.clear();
        return transition;
    }
    // The ready-made kinds have no list to read. They need the view and the controller of both
    // screens, which are filled in by the lookups below.
    ScreenView* fromView = nullptr;
    ScreenCtrl* fromCtrl = nullptr;
    ScreenView* toView = nullptr;
    ScreenCtrl* toCtrl = nullptr;
    // Both ends must be found before a setter runs, since the setters receive all four pointers.
    // If the first lookup fails, the second is not made. The unfinished transition is freed by its
    // unique_ptr on return.
    if (!script.findScreen(entry.from, fromView, fromCtrl) || !script.findScreen(entry.to, toView, toCtrl)) {
        ZV_LOG("--- transition %s not built", entry.id().c_str());
        return nullptr;
    }
    // The setters take the same arguments, with the screen left before the screen entered; only
    // the manner of the change depends on the kind.
    switch (entry.kind) {
        case TransitionKind::MoveLeft:
            transition->setMoveLeft(screen, fromView, fromCtrl, toView, toCtrl);
            break;
        case TransitionKind::MoveRight:
            transition->setMoveRight(screen, fromView, fromCtrl, toView, toCtrl);
            break;
        // Used by one entry, from the loading screen to the easy start screen. The other changes
        // out of the loading screen spell out their scaling in lists.
        case TransitionKind::ScaleSequentially:
            transition->setScaleSequentially(screen, fromView, fromCtrl, toView, toCtrl);
            break;
        // Already returned above, so nothing is left to do for this kind here.
        case TransitionKind::HandBuilt:
            break;
    }
    return transition;
}

}  // namespace zv
