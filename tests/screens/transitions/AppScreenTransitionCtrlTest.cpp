/*
 * These tests run the screen transition controller over three small views and check the course of
 * a request from one named state to another. A request is announced as "before", then refused or
 * performed; a performed one reports its end to the requester, to the event bus and to analytics,
 * and may record its source in a history that return requests consume. Sliding transitions need
 * the clock advanced, while immediate ones finish inside the call, which changes the order of the
 * journal entries. The event bus and the configuration are global, so the fixture resets the first
 * and sets the second for each test. The input lock is expected to be free again after a refusal
 * as well as after an end.
 */
#include "screens/transitions/AppScreenTransitionCtrl.h"

#include "TestScreens.h"

#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "platform/JavaClasses.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateRemove.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/transitions/heap/Transition.h"
#include "support/FakeJava.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using screens_test::ScreenFixture;
using screens_test::TestCtrl;
using screens_test::TestView;
using zv::AppScreenTransitionCtrl;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
constexpr const char* kHome = "HomeScreenState";
constexpr const char* kSettings = "SettingsScreenState";
constexpr const char* kResult = "QSResultScreenState";

// Three screens: home and settings joined by sliding transitions (0.5 s),
// the result screen joined to both by transitions that finish at once.
// Every event, requester callback and analytics report goes to one journal.
class AppScreenTransitionCtrlTest : public ScreenFixture {
protected:
    // The views get no journal and the controllers a null one, so building and removing widgets
    // adds no entries and the journal can be compared whole. The member first points at home and
    // homeCtrl, which are declared before it and thus already built.
    AppScreenTransitionCtrlTest()
        : home("HomeScreen", {Vec2(100, 100), Vec2(200, 200)}),
          settings("SettingsScreen", {Vec2(300, 300)}),
          result("QSResultScreen", {Vec2(50, 50), Vec2(60, 60)}),
          homeCtrl("home", nullptr),
          settingsCtrl("settings", nullptr),
          resultCtrl("result", nullptr),
          first(&home, &homeCtrl) {
        // The bus is shared by the whole process, so handlers left by an earlier test would write
        // into a fixture that is gone.
        zv::EventBus::resetForTesting();
        // Analytics are sent only for the default server; the case at the end switches this off to
        // show that.
        zv::Config::getInstance()->isDefaultServer = true;
        for (const char* name :
             {"screens.makeTransition.before", "screens.makeTransition.begun", "screens.makeTransition.ended"}) {
            zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                // Keeps the text after the last dot, so "screens.makeTransition.before" becomes
                // "before" and one handler can serve the three events.
                const std::string kind = event.getName().substr(event.getName().rfind('.') + 1);
                journal.push_back(kind + " " + event.getData()["from"].getString() + ">" +
                                  event.getData()["to"].getString());
            });
        }
        // Stands in for the Java method with this name and signature and records its string
        // argument. No Java runtime is involved, and the call can also be counted through the
        // fake.
        java.handle(platform::java::kActivityClass, "logFirebaseScreen", "(Ljava/lang/String;)V",
                    [this](const platform::JavaArgs& args) {
                        journal.push_back("analytics " + args[0].asString());
                        return platform::JavaValue();
                    });

        // Transitions are looked up by direction, so each pair is registered both ways.
        slide(true, &home, &homeCtrl, &settings, &settingsCtrl);
        slide(false, &settings, &settingsCtrl, &home, &homeCtrl);
        immediate(&home, &homeCtrl, &result, &resultCtrl);
        immediate(&result, &resultCtrl, &home, &homeCtrl);
        immediate(&settings, &settingsCtrl, &result, &resultCtrl);
        immediate(&result, &resultCtrl, &settings, &settingsCtrl);

        // The home screen is up, as after a first transition.
        zv::ScreenStateAdd add(&home, &homeCtrl);
        add.setScreen(screen());
        add.set();
        first.set();
        // Makes home current directly on the screen, bypassing the controller. The controller
        // therefore knows of no earlier transition, which the case about returning before any
        // transition depends on.
        screen()->setCurrentState(&first);
    }
    ~AppScreenTransitionCtrlTest() override {
        // Transitions go first because their states and commands point at the views and
        // controllers. The bus is reset last, as its handlers hold a pointer to this fixture.
        transitions.clear();
        for (TestView* view : {&home, &settings, &result}) view->getScreenWidgets().clear();
        zv::EventBus::resetForTesting();
    }

    AppScreenTransitionCtrl& ctrl() { return screen()->getTransitionCtrl(); }
    zv::LockScreenCtrl& lock() { return screen()->getLockScreen(); }
    std::string current() const { return root->getCurrentState()->getId(); }

    void slide(bool left, TestView* from, TestCtrl* fromCtrl, TestView* to, TestCtrl* toCtrl) {
        auto transition = std::make_unique<zv::heap::Transition>();
        if (left) {
            transition->setMoveLeft(screen(), from, fromCtrl, to, toCtrl);
        } else {
            transition->setMoveRight(screen(), from, fromCtrl, to, toCtrl);
        }
        // The controller is given a reference, so the fixture keeps the object alive. Holding it
        // through a unique_ptr also keeps its address unchanged when the vector grows.
        ctrl().addTransition(*transition);
        transitions.push_back(std::move(transition));
    }
    void immediate(TestView* from, TestCtrl* fromCtrl, TestView* to, TestCtrl* toCtrl) {
        auto transition = std::make_unique<zv::heap::Transition>();
        // The state passed here is the one the transition leads to. The commands bring the old
        // screen to rest, remove it, then add and place the new one; adding must precede placing,
        // because a main state has no widgets to place before that.
        transition->set(screen(), new zv::ScreenStateMain(to, toCtrl));
        transition->addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateMain(from, fromCtrl)));
        transition->addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateRemove(from, fromCtrl)));
        transition->addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateAdd(to, toCtrl)));
        transition->addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateMain(to, toCtrl)));
        ctrl().addTransition(*transition);
        transitions.push_back(std::move(transition));
    }
    zv::Callback noteEnd(const std::string& who = "onEnd") {
        // Copies the label, so a temporary string passed in is fine, and checks that the requester
        // gets a null argument.
        return [this, who](void* arg) {
            EXPECT_EQ(nullptr, arg);
            journal.push_back(who);
        };
    }
    // A request through the requesting form, with the input lock taken first
    // as the screens scenario takes it.
    bool request(const std::string& from, const std::string& to, bool pushHistory = true) {
        // Taking the lock up front makes the later isLocked() checks meaningful: an unlocked
        // result proves that the controller released it.
        lock().setLocked(true);
        return ctrl().makeTransition(from, to, noteEnd(), pushHistory);
    }
    // The slide's 0.5 seconds plus two frames of margin, so that the end has been processed on
    // return.
    void finishSlide() { advance(0.5 + 2 * kFrame); }

    testing_support::FakeJava java;
    TestView home;
    TestView settings;
    TestView result;
    TestCtrl homeCtrl;
    TestCtrl settingsCtrl;
    TestCtrl resultCtrl;
    zv::ScreenStateMain first;
    std::vector<std::unique_ptr<zv::heap::Transition>> transitions;
};

TEST_F(AppScreenTransitionCtrlTest, AnimatedTransitionAnnouncesItsCourseAndReportsTheScreen) {
    EXPECT_TRUE(request(kHome, kSettings));
    // Nothing about an end may appear yet, as the slide needs time. Until then the lock stays held
    // and the busy flag set.
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>SettingsScreenState",
                                        "begun HomeScreenState>SettingsScreenState"}),
              journal);
    EXPECT_TRUE(ctrl().isTransitionPerforming());
    EXPECT_TRUE(lock().isLocked());
    EXPECT_EQ(kHome, ctrl().getPerformingTransitionSrcState());
    EXPECT_EQ(kSettings, ctrl().getPerformingTransitionDstState());
    finishSlide();
    // The requester hears first, then the bus, then analytics. The analytics name is the state's
    // name without its "State" ending.
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>SettingsScreenState",
                                        "begun HomeScreenState>SettingsScreenState", "onEnd",
                                        "ended HomeScreenState>SettingsScreenState", "analytics SettingsScreen"}),
              journal);
    EXPECT_FALSE(ctrl().isTransitionPerforming());
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(kSettings, current());
    EXPECT_EQ(std::deque<std::string>{kHome}, ctrl().getHistory());
}

TEST_F(AppScreenTransitionCtrlTest, ImmediateTransitionEndsBeforeItIsAnnouncedAsBegun) {
    EXPECT_TRUE(request(kHome, kResult));
    // All commands of this transition complete inside makeTransition, so the end is reported
    // before control gets back to the point that announces the beginning. Listeners can therefore
    // not count on "begun" coming before "ended".
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>QSResultScreenState", "onEnd",
                                        "ended HomeScreenState>QSResultScreenState", "analytics QSResultScreen",
                                        "begun HomeScreenState>QSResultScreenState"}),
              journal);
    EXPECT_FALSE(ctrl().isTransitionPerforming());
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(kResult, current());
}

// Asking for the state already shown counts as a success: the requester is called and the lock
// released. But no screen changes, so there is no "begun", no analytics report and no history
// entry, although the request asked for one.
TEST_F(AppScreenTransitionCtrlTest, RequestForTheShownStateEndsAtOnce) {
    EXPECT_TRUE(request(kHome, kHome));
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>HomeScreenState", "onEnd",
                                        "ended HomeScreenState>HomeScreenState"}),
              journal);
    EXPECT_FALSE(lock().isLocked());
    EXPECT_TRUE(ctrl().getHistory().empty());
    EXPECT_EQ(kHome, current());
    EXPECT_EQ("", ctrl().getPerformingTransitionDstState());
    EXPECT_EQ(0u, java.count("logFirebaseScreen"));
}

// An unknown pair is refused after "before" has gone out. The requester's callback is not called,
// now or later, so a caller has to look at the false result; the extra second of time rules out a
// delayed call.
TEST_F(AppScreenTransitionCtrlTest, PairWithoutTransitionIsDropped) {
    log().clear();
    EXPECT_FALSE(request(kHome, "GalleryScreenState"));
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>GalleryScreenState"}), journal);
    EXPECT_TRUE(log().contains("can not perform transition from HomeScreenState to GalleryScreenState"));
    EXPECT_FALSE(lock().isLocked());
    EXPECT_FALSE(ctrl().isTransitionPerforming());
    EXPECT_TRUE(ctrl().getHistory().empty());
    advance(1.0);
    EXPECT_EQ(1u, journal.size());
}

TEST_F(AppScreenTransitionCtrlTest, RequestWhileAnotherRunsIsDroppedAndTheRunningOneGoesOn) {
    ASSERT_TRUE(request(kHome, kSettings));
    advance(0.2);
    journal.clear();
    log().clear();
    EXPECT_FALSE(request(kSettings, kResult));
    EXPECT_EQ((std::vector<std::string>{"before SettingsScreenState>QSResultScreenState"}), journal);
    EXPECT_TRUE(log().contains("transition is performing"));
    // The refused request gives the lock back even though the first slide is still moving, so
    // input is open for the rest of that slide.
    EXPECT_FALSE(lock().isLocked());
    EXPECT_TRUE(ctrl().isTransitionPerforming());
    EXPECT_EQ(kSettings, ctrl().getPerformingTransitionDstState());
    // Only the accepted request left an entry; the refused one had asked for history too.
    EXPECT_EQ(std::deque<std::string>{kHome}, ctrl().getHistory());
    finishSlide();
    // The single "onEnd" belongs to the first request. The refused request contributes nothing but
    // its "before".
    EXPECT_EQ((std::vector<std::string>{"before SettingsScreenState>QSResultScreenState", "onEnd",
                                        "ended HomeScreenState>SettingsScreenState", "analytics SettingsScreen"}),
              journal);
    EXPECT_EQ(kSettings, current());
}

// A request for the state already shown, made while another transition
// runs, ends at once and leaves the running transition's busy flag alone, so
// a further request is still refused until the running one ends.
TEST_F(AppScreenTransitionCtrlTest, RequestForTheShownStateLeavesARunningTransitionBusy) {
    ASSERT_TRUE(request(kHome, kSettings));
    advance(0.2);
    journal.clear();
    EXPECT_TRUE(request(kHome, kHome));
    EXPECT_EQ((std::vector<std::string>{"before HomeScreenState>HomeScreenState", "onEnd",
                                        "ended HomeScreenState>HomeScreenState"}),
              journal);
    EXPECT_TRUE(ctrl().isTransitionPerforming());
    EXPECT_FALSE(request(kHome, kResult));
    // The refused request must not have touched the screens: home is still built because its slide
    // is under way, and the result screen was never added.
    EXPECT_TRUE(home.isInited());
    EXPECT_FALSE(result.isInited());
    finishSlide();
    EXPECT_FALSE(ctrl().isTransitionPerforming());
    EXPECT_EQ(kSettings, current());
    // Analytics writes the last entry after a slide, so the end of the transition is the one
    // before it.
    EXPECT_EQ("ended HomeScreenState>SettingsScreenState", journal[journal.size() - 2]);
    EXPECT_FALSE(home.isInited());
}

TEST_F(AppScreenTransitionCtrlTest, HistoryKeepsTheHundredNewestSources) {
    // 101 immediate transitions: home, result, home, ... (odd ones from home).
    std::string at = kHome;
    for (int i = 0; i < 101; ++i) {
        const std::string next = at == kHome ? kResult : kHome;
        // An empty callback is accepted. The lock is not needed either, so the loop calls the
        // controller directly.
        ASSERT_TRUE(ctrl().makeTransition(at, next, zv::Callback(), true)) << i;
        at = next;
    }
    const std::deque<std::string>& history = ctrl().getHistory();
    ASSERT_EQ(100u, history.size());
    // The first source (home) has gone; the oldest kept is the second (result).
    EXPECT_EQ(kResult, history.front());
    // Rounds with an even i start from home, so i = 100, the last, records home. The 101 sources
    // exceed the limit by one, and the oldest is the one dropped.
    EXPECT_EQ(kHome, history.back());
}

TEST_F(AppScreenTransitionCtrlTest, ReturningPassesThroughThePreviousScreensWithoutAddingHistory) {
    ASSERT_TRUE(request(kHome, kSettings));
    finishSlide();
    ASSERT_TRUE(request(kSettings, kResult));
    ASSERT_TRUE(request(kResult, kHome));
    // The history lists the screens left, oldest first. The returns below therefore lead to
    // result, settings and home, in that order.
    EXPECT_EQ((std::deque<std::string>{kHome, kSettings, kResult}), ctrl().getHistory());
    journal.clear();

    EXPECT_TRUE(ctrl().makeTransitionBack(noteEnd("back 1")));
    EXPECT_EQ(kResult, current());
    EXPECT_TRUE(ctrl().makeTransitionBack(noteEnd("back 2")));
    EXPECT_EQ(kSettings, current());
    // Two returns took two entries and put none back. If a return recorded its own source,
    // repeated returns would swing between two screens and never reach the start.
    EXPECT_EQ(std::deque<std::string>{kHome}, ctrl().getHistory());
    EXPECT_EQ((std::vector<std::string>{
                  "before HomeScreenState>QSResultScreenState", "back 1", "ended HomeScreenState>QSResultScreenState",
                  "analytics QSResultScreen", "begun HomeScreenState>QSResultScreenState",
                  "before QSResultScreenState>SettingsScreenState", "back 2",
                  "ended QSResultScreenState>SettingsScreenState", "analytics SettingsScreen",
                  "begun QSResultScreenState>SettingsScreenState"}),
              journal);

    EXPECT_TRUE(ctrl().makeTransitionBack(noteEnd("back 3")));
    // The way from settings to home is a slide, so this return is still running when the call
    // comes back, unlike the two before it.
    EXPECT_TRUE(ctrl().isTransitionPerforming());
    finishSlide();
    EXPECT_EQ(kHome, current());
    EXPECT_TRUE(ctrl().getHistory().empty());
}

TEST_F(AppScreenTransitionCtrlTest, ReturningWithAnEmptyHistoryGoesHome) {
    // With pushHistory false the move leaves no trace, so the return has nothing to take.
    ASSERT_TRUE(request(kHome, kResult, false));
    EXPECT_TRUE(ctrl().getHistory().empty());
    journal.clear();
    EXPECT_TRUE(ctrl().makeTransitionBack(noteEnd()));
    EXPECT_EQ("before QSResultScreenState>HomeScreenState", journal.front());
    EXPECT_EQ(kHome, current());
    // The fallback to home lies in the lookup itself: taking from an empty history yields the home
    // state and does not fail.
    EXPECT_EQ(kHome, ctrl().popPreviousScreenStateName());
}

TEST_F(AppScreenTransitionCtrlTest, ReturningBeforeAnyTransitionIsDropped) {
    log().clear();
    EXPECT_FALSE(ctrl().makeTransitionBack(noteEnd()));
    // The controller has performed nothing, so the source part before ">" is blank. Home is the
    // fallback target, no transition matches that pair, and the request is refused like any
    // unknown one.
    EXPECT_EQ((std::vector<std::string>{"before >HomeScreenState"}), journal);
    EXPECT_TRUE(log().contains("can not perform transition from  to HomeScreenState"));
}

TEST_F(AppScreenTransitionCtrlTest, DroppedReturnStillTakesItsHistoryEntry) {
    ASSERT_TRUE(request(kHome, kSettings));
    finishSlide();
    ASSERT_TRUE(request(kSettings, kResult));
    ASSERT_TRUE(request(kResult, kSettings));
    ASSERT_TRUE(request(kSettings, kHome));
    finishSlide();
    ASSERT_EQ(4u, ctrl().getHistory().size());
    // Home to settings runs; the return from there is dropped.
    ASSERT_TRUE(request(kHome, kSettings));
    EXPECT_FALSE(ctrl().makeTransitionBack(noteEnd()));
    // The request just above pushed a fifth entry, home. The return takes it before finding the
    // controller busy and does not restore it, so four entries remain and a later return would
    // lead to settings.
    EXPECT_EQ((std::deque<std::string>{kHome, kSettings, kResult, kSettings}), ctrl().getHistory());
    EXPECT_TRUE(log().contains("transition is performing"));
    finishSlide();
}

TEST_F(AppScreenTransitionCtrlTest, TheLoggingFormLogsAndRecordsHistory) {
    log().clear();
    // The form with two arguments has no callback and no history flag; it writes a log line and
    // records the source as if the flag were true.
    EXPECT_TRUE(ctrl().makeTransition(kHome, kResult));
    EXPECT_TRUE(log().contains("makeTransition from HomeScreenState to QSResultScreenState"));
    EXPECT_EQ(std::deque<std::string>{kHome}, ctrl().getHistory());
}

TEST_F(AppScreenTransitionCtrlTest, ResetClearsTheBusyFlag) {
    ASSERT_TRUE(request(kHome, kSettings));
    // Clears only the flag, while the slide is still in progress. The slide then runs to its end,
    // and that must leave the flag clear.
    ctrl().resetTransitionBlocking();
    EXPECT_FALSE(ctrl().isTransitionPerforming());
    finishSlide();
    EXPECT_FALSE(ctrl().isTransitionPerforming());
}

TEST_F(AppScreenTransitionCtrlTest, AnalyticsNamesKeepShortNamesWhole) {
    // A state named with five characters or fewer is reported as it is.
    class ShortView : public TestView {
    public:
        ShortView() : TestView("", {Vec2(1, 1)}) {}
    };
    ShortView shortView;
    immediate(&home, &homeCtrl, &shortView, nullptr);
    EXPECT_TRUE(ctrl().makeTransition(kHome, "State", zv::Callback(), true));
    // This transition ends inside the call, so "begun" is the last entry and the analytics report
    // comes just before it.
    EXPECT_EQ("analytics State", journal[journal.size() - 2]);
    shortView.getScreenWidgets().clear();
}

TEST_F(AppScreenTransitionCtrlTest, NoAnalyticsForATestServer) {
    zv::Config::getInstance()->isDefaultServer = false;
    EXPECT_TRUE(request(kHome, kResult));
    // The configuration object is shared, so the flag is put back straight after the request and
    // before the checks. Only the report is left out; the screen change itself still takes place.
    zv::Config::getInstance()->isDefaultServer = true;
    EXPECT_EQ(0u, java.count("logFirebaseScreen"));
    EXPECT_EQ(kResult, current());
}

}  // namespace
