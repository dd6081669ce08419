/*
 * Checks the real root screen's transition table from three sides: its entries and counts, the
 * command streams they turn into, and the outcome of running each entry. The fixture listens to
 * the event bus and writes each begun or ended transition into a journal; putUp() brings a source
 * screen up, and runTo() steps the engine until the request is over. shapeOf() turns a command
 * stream into text, so that a transition's structure can be compared as one string. The
 * parameterized suite at the end takes its cases from the table itself, so a new entry is run
 * without writing a new test.
 */
#include "screens/transitions/TransitionTable.h"

#include "RootScreenFixture.h"

#include "core/events/EventBus.h"
#include "screens/commands/CommandSequence.h"
#include "screens/commands/ScreenStateChangeCommand.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/commands/ScreenStateShowCommand.h"
#include "screens/commands/SharedCommand.h"
#include "screens/transitions/TransitionScript.h"
#include "screens/transitions/heap/Transition.h"
#include "support/LogCapture.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenStates.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using screens_testing::RootScreenFixture;
using zv::TransitionEntry;
using zv::TransitionKind;
using zv::TransitionTable;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
// Longer than any transition of the table (the flying avatar's is the longest).
constexpr double kLongest = 6.0;

// Counts over the whole engine, not over one node, so an action left on either screen, a bar or
// the avatar shows up in the total.
size_t runningActions() { return engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(); }

// The real root screen with its table; every transition event goes to a journal.
class TransitionTableTest : public RootScreenFixture {
protected:
    // The bus is shared by the process, so it is reset before this fixture subscribes. Each
    // handler keeps the part of the event name after its last dot and joins it with the two
    // states: "screens.makeTransition.begun" from A to B becomes "begun A>B". The order of the
    // journal is the order in which the events were sent.
    TransitionTableTest() {
        zv::EventBus::resetForTesting();
        for (const char* name : {"screens.makeTransition.begun", "screens.makeTransition.ended"}) {
            zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                const std::string kind = event.getName().substr(event.getName().rfind('.') + 1);
                journal.push_back(kind + " " + event.getData()["from"].getString() + ">" +
                                  event.getData()["to"].getString());
            });
        }
    }
    // This body runs before the members are destroyed, so the root is cleared while `current`,
    // which it knows by plain pointer, still exists. The bus handlers hold `this`, so the bus is
    // reset before the fixture goes.
    ~TransitionTableTest() override {
        root->clear();
        zv::EventBus::resetForTesting();
    }

    zv::AppScreenTransitionCtrl& ctrl() { return root->getTransitionCtrl(); }

    // Resolves a view id, such as "HomeScreen" without the "State" ending, through a temporary
    // TransitionScript. The view and the controller come back in the two reference arguments and
    // may be used only when the result is true.
    bool findScreen(const std::string& viewId, zv::ScreenView*& view, zv::ScreenCtrl*& ctrl) {
        return zv::TransitionScript(root).findScreen(viewId, view, ctrl);
    }

    // Registers one plain node on the view, standing for the widgets the
    // screen does not build yet; it is placed off its main position.
    engine::Node* giveWidget(zv::ScreenView& view, const engine::Vec2& main) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(100, 100));
        node->setPosition(main);
        // The node must stand on its main place while the view registers it. The later shift by
        // (7, 9) makes a transition prove that it moves widgets: one registered at (500, 600)
        // waits at (507, 609), and EveryTransition expects it back at (500, 600).
        view.addWidget(node);
        node->setPosition(main + engine::Vec2(7, 9));
        held.emplace_back(node);
        return node;
    }

    // The screen up on its main place with the header and the footer, as
    // after the transitions that lead there; current from now on.
    void putUp(const std::string& viewId) {
        zv::ScreenView* view = nullptr;
        zv::ScreenCtrl* screenCtrl = nullptr;
        // ASSERT_TRUE leaves only this method, and it needs a void one; the calling test goes on
        // after the failure.
        ASSERT_TRUE(findScreen(viewId, view, screenCtrl)) << viewId;
        for (zv::ScreenView* bar : {static_cast<zv::ScreenView*>(&root->getViews().headerView),
                                    static_cast<zv::ScreenView*>(&root->getViews().footerView)}) {
            zv::ScreenCtrl* barCtrl = nullptr;
            zv::ScreenView* same = nullptr;
            // The bar's view is known already; the lookup is made for its controller, and `same`
            // just takes the view that comes with it.
            ASSERT_TRUE(findScreen(bar->getId(), same, barCtrl));
            // A state is told its root before set(), since adding needs a screen to add to. The
            // bar is added first and moved to its main place second, the same order as for the
            // screen below.
            zv::ScreenStateAdd barAdd(bar, barCtrl);
            barAdd.setScreen(root);
            barAdd.set();
            zv::ScreenStateMain(bar, barCtrl).set();
        }
        source = giveWidget(*view, engine::Vec2(300, 400));
        zv::ScreenStateAdd add(view, screenCtrl);
        add.setScreen(root);
        add.set();
        // The root keeps a plain pointer to this state, so it lives in a member and not on the
        // stack like the adding state above.
        current = std::make_unique<zv::ScreenStateMain>(view, screenCtrl);
        current->set();
        root->setCurrentState(current.get());
    }

    // Runs the request to its end, a frame at a time.
    bool runTo(const std::string& to) {
        // False has two meanings here: the request was refused, or the transition was still
        // running after kLongest seconds of engine time. The bound keeps a transition that never
        // ends from hanging the suite.
        if (!root->makeTransition(to)) return false;
        for (double t = 0; t < kLongest && ctrl().isTransitionPerforming(); t += kFrame) step();
        // Work queued for the main thread by the last frame is run before the caller looks at the
        // result.
        pump();
        return !ctrl().isTransitionPerforming();
    }

    // Kept alive past their screen's removal, so the tests can look at them.
    std::vector<engine::RefPtr<engine::Node>> held;
    // Entries look like "ended A>B"; tests clear it after their set-up, so that it holds just the
    // request under test.
    std::vector<std::string> journal;
    // The widget that putUp() gave to the source screen; it stays null in tests that start from
    // the empty state.
    engine::Node* source = nullptr;
    // Owned here for the root, which was given the bare pointer in putUp().
    std::unique_ptr<zv::ScreenStateMain> current;
};

// The set's insert() reports false for an id it already holds, so two entries with the same pair
// of states fail here. Looking each id up in the controller then ties the entry to the transition
// made from it: both must agree on the id and on the destination.
TEST_F(TransitionTableTest, EveryEntryIsRegisteredOnceUnderItsOwnId) {
    const std::vector<TransitionEntry>& entries = TransitionTable::entries();
    EXPECT_EQ(132u, entries.size());
    EXPECT_EQ(132u, ctrl().getTransitionCount());
    std::set<std::string> ids;
    for (const TransitionEntry& entry : entries) {
        EXPECT_TRUE(ids.insert(entry.id()).second) << entry.id();
        zv::Transition* transition = ctrl().findTransition(entry.id());
        ASSERT_NE(transition, nullptr) << entry.id();
        EXPECT_EQ(entry.id(), transition->getId());
        EXPECT_EQ(entry.toState(), transition->getDestination()->getId());
    }
}

TEST_F(TransitionTableTest, CountsByKind) {
    // Reading an absent kind from the map gives 0, so a kind that has left the table fails its
    // expectation instead of being skipped. The four numbers add up to the table's size: 37 + 30 +
    // 1 + 64 = 132; a new entry changes one of them and the total in the tests around.
    std::map<TransitionKind, int> counts;
    for (const TransitionEntry& entry : TransitionTable::entries()) ++counts[entry.kind];
    EXPECT_EQ(37, counts[TransitionKind::MoveLeft]);
    EXPECT_EQ(30, counts[TransitionKind::MoveRight]);
    EXPECT_EQ(1, counts[TransitionKind::ScaleSequentially]);
    EXPECT_EQ(64, counts[TransitionKind::HandBuilt]);
    // The count above says that one entry scales; this says which one. If the id is not found, the
    // lambda answers HandBuilt, which also fails the comparison.
    EXPECT_EQ(TransitionKind::ScaleSequentially,
              [] {
                  for (const TransitionEntry& entry : TransitionTable::entries())
                      if (entry.id() == "LoadingScreenState_To_EasyStartScreenState") return entry.kind;
                  return TransitionKind::HandBuilt;
              }());
}

TEST_F(TransitionTableTest, InitLogsItsTwoProgressMarks) {
    // The capture has to exist before the screen is created, because the two marks are logged
    // during create().
    testing_support::LogCapture log;
    zv::AppScreen* another = zv::AppScreen::create();
    ASSERT_NE(another, nullptr);
    EXPECT_TRUE(log.contains("AppScreenTransitionCtrl::init 14"));
    EXPECT_TRUE(log.contains("AppScreenTransitionCtrl::init 15"));
    EXPECT_EQ(132u, another->getTransitionCtrl().getTransitionCount());
}

// A run needs few of the table's transitions: each is built when first asked
// for, once, and one registered before that stays the one used.
TEST_F(TransitionTableTest, TransitionsAreBuiltAtTheirFirstUseOnly) {
    // A root screen of its own, so that the count of built transitions starts at 0 whatever the
    // fixture's root has been asked for.
    zv::AppScreen* another = zv::AppScreen::create();
    ASSERT_NE(another, nullptr);
    zv::AppScreenTransitionCtrl& transitions = another->getTransitionCtrl();
    EXPECT_EQ(0u, transitions.getBuiltTransitionCount());

    const std::string launch = "EmptyState_To_LoadingScreenState";
    zv::Transition* first = transitions.findTransition(launch);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(launch, first->getId());
    EXPECT_EQ(first, transitions.findTransition(launch));
    EXPECT_EQ(1u, transitions.getBuiltTransitionCount());
    // An id outside the table gives null and builds nothing, so the count stays at 1.
    EXPECT_EQ(nullptr, transitions.findTransition("HomeScreenState_To_EasyStartScreenState"));
    EXPECT_EQ(1u, transitions.getBuiltTransitionCount());

    // Declared before `replacement`, and so destroyed after it: the replacement's shared command
    // refers to this one and does not own it.
    zv::ScreenStateSetCommand start(another, &another->getPossibleStates().emptyState);
    zv::heap::Transition replacement;
    replacement.set(another, new zv::ScreenStateMain(&another->getViews().homeScreenView, nullptr));
    replacement.addCommand(new zv::SharedCommand(start));
    // The id is made of the state of the first command and the destination, here the empty state
    // and the home screen. That pair is also in the table, which makes this a replacement and not
    // an additional transition.
    const std::string replaced = replacement.getId();
    ASSERT_EQ("EmptyState_To_HomeScreenState", replaced);
    transitions.addTransition(replacement);
    EXPECT_EQ(&replacement, transitions.findTransition(replaced));

    // Building the rest leaves both as they were.
    EXPECT_EQ(132u, transitions.getTransitionCount());
    // Still 132 and not 133, since the replacement stands in for the table's entry of the same id.
    EXPECT_EQ(132u, transitions.getBuiltTransitionCount());
    EXPECT_EQ(first, transitions.findTransition(launch));
    EXPECT_EQ(&replacement, transitions.findTransition(replaced));
}

// A refused request returns false and leaves the current state alone; the lookup of an unknown
// pair gives null.
TEST_F(TransitionTableTest, PairsOutsideTheTableAreDropped) {
    putUp("CategoryScreen");
    EXPECT_FALSE(root->makeTransition("GalleryScreenState"));
    EXPECT_EQ("CategoryScreenState", root->getCurrentState()->getId());
    EXPECT_EQ(nullptr, ctrl().findTransition("HomeScreenState_To_EasyStartScreenState"));
}

// A stream that frees its commands leaves the shared ones: the controller's
// empty-state command still names its state after a transition is gone.
TEST_F(TransitionTableTest, FreeingATransitionLeavesTheSharedCommands) {
    // Lives outside the block below, so that it can be looked at after the transition has gone.
    zv::ScreenStateSetCommand shared(root, &root->getPossibleStates().emptyState);
    {
        // The heap transition frees its destination and its commands at the end of this block. The
        // SharedCommand goes with them, while the command it wraps stays.
        zv::heap::Transition transition;
        transition.set(root, new zv::ScreenStateMain(&root->getViews().homeScreenView, nullptr));
        transition.addCommand(new zv::SharedCommand(shared));
        EXPECT_EQ("EmptyState_To_HomeScreenState", transition.getId());
    }
    EXPECT_EQ(&root->getPossibleStates().emptyState, shared.getState());
    EXPECT_EQ(132u, ctrl().getTransitionCount());
}

TEST_F(TransitionTableTest, UnknownStepsAreLoggedAndLeftOut) {
    testing_support::LogCapture log;
    zv::TransitionScript script(root);
    zv::CommandSequence steps;
    // Three steps are given and one is valid: the second names an unknown screen, the third an
    // unknown state. The result is false, yet the valid step is kept, so a false result does not
    // mean an empty sequence.
    EXPECT_FALSE(script.fill(steps, "set HomeScreen Main; show NoScreen Main; set HomeScreen Sideways"));
    EXPECT_EQ(1u, steps.getCommands().size());
    EXPECT_TRUE(log.contains("unknown transition step: show NoScreen Main"));
    EXPECT_TRUE(log.contains("unknown transition step: set HomeScreen Sideways"));
    // The sequence does not free what fill() made for it, so the test does. This also empties it,
    // which the last check of this test relies on.
    steps.deleteResources();

    // Unmatched parentheses: nothing of the list is trusted.
    EXPECT_FALSE(script.fill(steps, "set HomeScreen Main; seq(set HomeScreen Remove"));
    // The list before this one lacks a closing parenthesis and this one has one too many. In both,
    // the valid first step is left out as well, unlike with an unknown step.
    EXPECT_FALSE(script.fill(steps, "set HomeScreen Main); set HomeScreen Remove"));
    EXPECT_TRUE(steps.getCommands().empty());
}

// The steps of a stream as "set <state id>", "show <state id>", "seq(...)",
// "all(...)" or "shared <state id>", to compare a transition's shape.
std::string shapeOf(const zv::CommandStream& stream) {
    std::string text;
    for (zv::Command* command : stream.getCommands()) {
        if (!text.empty()) text += "; ";
        // The order of these casts matters. A sequence is also a stream, so it is tried first; the
        // other way round each "seq(...)" would read as "all(...)". A shared group is written as
        // "shared(...)" whichever of the two it is.
        if (auto* shared = dynamic_cast<zv::SharedCommand*>(command)) {
            auto* group = dynamic_cast<zv::CommandStream*>(&shared->getShared());
            text += group ? "shared(" + shapeOf(*group) + ")" : "shared " + shared->getState()->getId();
        } else if (auto* sequence = dynamic_cast<zv::CommandSequence*>(command)) {
            text += "seq(" + shapeOf(*sequence) + ")";
        } else if (auto* group = dynamic_cast<zv::CommandStream*>(command)) {
            text += "all(" + shapeOf(*group) + ")";
        } else if (auto* show = dynamic_cast<zv::ScreenStateShowCommand*>(command)) {
            // A command without a state is written as "?" here and as "-" below, so that it shows
            // in the text and is not dereferenced.
            text += "show " + (show->getState() ? show->getState()->getId() : std::string("?"));
        } else if (auto* set = dynamic_cast<zv::ScreenStateChangeCommand*>(command)) {
            text += "set " + (set->getState() ? set->getState()->getId() : std::string("-"));
        }
    }
    return text;
}

std::string shapeOf(zv::AppScreenTransitionCtrl& ctrl, const std::string& id) {
    // An unknown id gives a plain word, so that the comparison fails with readable text instead of
    // following a null pointer.
    zv::Transition* transition = ctrl.findTransition(id);
    return transition ? shapeOf(transition->getStream()) : "missing";
}

TEST_F(TransitionTableTest, GroupsNestedTooDeepAreRefused) {
    // Groups alternate, starting with a sequence: a depth of 3 gives "seq(all(seq(set HomeScreen
    // Main)))".
    auto nested = [](int depth) {
        std::string list;
        for (int i = 0; i < depth; ++i) list += i % 2 ? "all(" : "seq(";
        return list + "set HomeScreen Main" + std::string(static_cast<size_t>(depth), ')');
    };
    testing_support::LogCapture log;
    zv::TransitionScript script(root);
    zv::CommandSequence steps;
    // The deepest list that is still accepted: eight groups around one step, with nothing logged.
    ASSERT_TRUE(script.fill(steps, nested(zv::TransitionScript::kMaxNesting)));
    EXPECT_EQ(shapeOf(steps), "seq(all(seq(all(seq(all(seq(all(set HomeScreenState))))))))");
    steps.deleteResources();
    EXPECT_FALSE(log.contains("nested deeper"));

    // One level too many, and very many. Both give the same shape: the eight allowed groups are
    // made, and the ninth is left out with all it holds, so the innermost group is empty.
    for (int depth : {zv::TransitionScript::kMaxNesting + 1, 100000}) {
        SCOPED_TRACE(depth);
        zv::CommandSequence deep;
        EXPECT_FALSE(script.fill(deep, nested(depth)));
        EXPECT_EQ(shapeOf(deep), "seq(all(seq(all(seq(all(seq(all())))))))");
        // A refused list still leaves groups behind in the sequence, and they have to be freed
        // like those of an accepted one.
        deep.deleteResources();
    }
    EXPECT_TRUE(log.contains("transition groups nested deeper than 8 levels"));
}

// Steps written as "set" apply at once and those written as "show" take time. The one "show" is
// the last step, so the category screen is first put to the right and up by a height, and then
// slides from there to its main place.
TEST_F(TransitionTableTest, SettingsLeaveForTheCategoriesAtOnceAndOnlyTheCategoriesSlideIn) {
    EXPECT_EQ(
        "set SettingsScreenState; set SettingsScreenMovedLeftState; set SettingsScreenRemoveState; "
        "set CategoryScreenAddState; set CategoryScreenMovedRightState; set CategoryScreenMovedUpOneHeightState; "
        "show CategoryScreenState",
        shapeOf(ctrl(), "SettingsScreenState_To_CategoryScreenState"));
}

// The inner sequence ties the removal to the end of its own screen's slide; the steps after the
// group do not belong to it. The footer's step appears twice, and the text pins both places.
TEST_F(TransitionTableTest, TheFooterMovesDownTwiceOnTheWayFromSignUp2ToTheGallery) {
    EXPECT_EQ(
        "set SignUp2ScreenState; seq(show SignUp2ScreenMovedLeftState; set SignUp2ScreenRemoveState); "
        "show FooterMovedDownOneHeightState; set GalleryScreenAddState; set GalleryScreenMovedRightState; "
        "show GalleryScreenState; show FooterMovedDownOneHeightState",
        shapeOf(ctrl(), "SignUp2ScreenState_To_GalleryScreenState"));
}

// A group around a single step is kept as a group and not flattened into the stream, so the
// parentheses around the removal are part of the expected shape.
TEST_F(TransitionTableTest, TheQuestionScreenLeavesForHomeThroughASequenceOfOne) {
    EXPECT_EQ(
        "set QSQuestionScreenState; set HomeScreenAddState; set HomeScreenMovedLeftState; "
        "seq(set QSQuestionScreenRemoveState); show HeaderState; show FooterState; show HomeScreenState",
        shapeOf(ctrl(), "QSQuestionScreenState_To_HomeScreenState"));
}

// The flight ends the sequence: it starts only after the slide of the two
// screens and the header.
TEST_F(TransitionTableTest, TheFlyingAvatarLandsAfterTheSlide) {
    // Two pieces are compared and the steps between them are left open. The first must stand at
    // the very start, hence position 0. The last parenthesis of the second closes the sequence
    // opened in the first, which is what shows that the flight is its final step.
    const std::string shape = shapeOf(ctrl(), "OpponentMatchingScreenState_To_QSQuestionScreenState");
    EXPECT_EQ(0u, shape.find("set OpponentMatchingScreenState; shared FlyingAvatarAddState; "
                             "shared FlyingAvatarOnOpponentMatchingScreenState; seq(set QSQuestionScreenAddState; "
                             "set QSQuestionScreenMovedRightState; "))
        << shape;
    EXPECT_NE(std::string::npos,
              shape.find("all(show HeaderMovedUpOneHeightState; seq(show OpponentMatchingScreenMovedLeftState; "
                         "set OpponentMatchingScreenRemoveState); show QSQuestionScreenState); "
                         "shared(show FlyingAvatarOnQuestionScreenState; set FlyingAvatarRemoveState))"))
        << shape;
}

// Four transitions are only set commands: they end inside the request, before
// it is announced as begun.
TEST_F(TransitionTableTest, TransitionsOfSetCommandsOnlyEndBeforeTheyBegin) {
    // `from` is a view id for putUp(), or null for the empty state; `to` is a state id, as
    // makeTransition() takes it.
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{nullptr, "LoadingScreenState"}, Case{nullptr, "HomeScreenState"},
                          Case{nullptr, "QSWinLoseScreenState"}, Case{"HomeScreen", "QSWinLoseScreenState"}}) {
        root->clear();
        if (c.from) putUp(c.from);
        journal.clear();
        // Read before the request, which changes the current state; the journal's text needs the
        // old one.
        const std::string from = root->getCurrentState()->getId();
        ASSERT_TRUE(root->makeTransition(c.to)) << c.to;
        EXPECT_EQ((std::vector<std::string>{"ended " + from + ">" + c.to, "begun " + from + ">" + c.to}), journal);
        // No frame has been stepped since the request, so the transition was over when
        // makeTransition() returned.
        EXPECT_FALSE(ctrl().isTransitionPerforming());
    }
}

// Every entry, from its source with the screens as they exist.
class EveryTransition : public TransitionTableTest, public testing::WithParamInterface<std::string> {};

// The table gives the source and destination as view ids and, through fromState() and toState(),
// as state ids: views are looked up by the first, requests and events use the second. The empty
// state has no view, so nothing is put up for it and the checks on the source are skipped.
TEST_P(EveryTransition, EndsOnItsDestinationWithTheSourceGone) {
    const TransitionEntry* entry = nullptr;
    for (const TransitionEntry& candidate : TransitionTable::entries())
        if (candidate.id() == GetParam()) entry = &candidate;
    ASSERT_NE(entry, nullptr);

    zv::ScreenView* sourceView = nullptr;
    zv::ScreenView* destinationView = nullptr;
    zv::ScreenCtrl* unused = nullptr;
    const bool fromEmpty = std::string(entry->from) == "EmptyState";
    if (!fromEmpty) {
        putUp(entry->from);
        ASSERT_TRUE(findScreen(entry->from, sourceView, unused));
    }
    ASSERT_TRUE(findScreen(entry->to, destinationView, unused));
    // Registered before the request, so that the destination has a widget whose way can be
    // followed to its main place.
    engine::Node* arriving = giveWidget(*destinationView, engine::Vec2(500, 600));
    journal.clear();

    ASSERT_TRUE(runTo(entry->toState()));
    // Exactly one end is expected: a transition that reports its end twice fails here although the
    // screens look right.
    EXPECT_EQ(1, std::count(journal.begin(), journal.end(), "ended " + entry->fromState() + ">" + entry->toState()));
    EXPECT_EQ(entry->toState(), root->getCurrentState()->getId());
    EXPECT_FALSE(lock().isLocked());
    EXPECT_TRUE(onScreen(arriving));
    // The loading screen is only added: it builds itself where it stands.
    if (entry->id() != "EmptyState_To_LoadingScreenState") {
        EXPECT_EQ(engine::Vec2(500, 600), arriving->getPosition());
    }
    if (sourceView) {
        // The node is still alive, since `held` keeps a reference; what is checked is that it is
        // off the screen and out of its view's list.
        EXPECT_FALSE(onScreen(source));
        EXPECT_TRUE(sourceView->getScreenWidgets().getNodes().empty());
    }
    // No action may outlast the transition, on the removed screen or on the new one.
    EXPECT_EQ(0u, runningActions());
}

// Called while GoogleTest registers the tests, before a fixture exists, so it can use nothing but
// the static table.
std::vector<std::string> allIds() {
    std::vector<std::string> ids;
    for (const TransitionEntry& entry : TransitionTable::entries()) ids.push_back(entry.id());
    return ids;
}

// The id serves as the test's name. GoogleTest takes only letters, digits and underscores there
// and wants each name once, which ids such as "EmptyState_To_LoadingScreenState" meet.
INSTANTIATE_TEST_SUITE_P(Table, EveryTransition, testing::ValuesIn(allIds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
