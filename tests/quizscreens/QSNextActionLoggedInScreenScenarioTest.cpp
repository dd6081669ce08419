// What the next-action screen's presses lead to, and the two dialogs of the
// review request answered through the recording Java part: the order of
// transition, analytics, store page and server answer.
#include "quizscreens/QSNextActionLoggedInScreenScenario.h"

#include "core/events/EventBus.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/next/RateApp.h"
#include "quizscreens/next/ReviewRequestAnswer.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"

#include "engine/app/Application.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zv::QSNextActionLoggedInScreenCtrl;

// Five strings go in and one comes out. The recording handler keeps the first four, and the string
// it returns is the id by which the dialog's dismissal is reported later.
constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";
constexpr const char* kLogEvent = "(Ljava/lang/String;Ljava/util/HashMap;)V";

// The least application the engine accepts. Its use here is getOpenedURLs(), where a store page
// opened by the code under test shows up, so the tests can count pages.
class StoreApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Puts analytics, server answers and bus events into the single list `heard`, so a test can
// compare the order of steps that leave through quite different channels. The dialogs go to a list
// of their own.
class QSNextActionLoggedInScreenScenarioTest : public testing_support::EngineFixture {
protected:
    QSNextActionLoggedInScreenScenarioTest() {
        // The bus and the root screen are shared singletons, so both are reset before anything
        // subscribes or is taken from them. Otherwise an earlier test's state could reach this
        // one.
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kAlertSignature,
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[0].asString() + "|" + args[1].asString() + "|" +
                                          args[2].asString() + "|" + args[3].asString());
                        // The id is the number of dialogs recorded so far, this one included: the
                        // first is "alert-1". answer() rebuilds the same id from dialogs.size(),
                        // so both places must keep one scheme.
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        java.handle(platform::java::kActivityClass, "logEventFirebase", kLogEvent,
                    [this](const platform::JavaArgs& args) {
                        note("analytics " + args[0].asString());
                        return platform::JavaValue();
                    });
        zv::ReviewRequestAnswer::setObserverForTesting([this](const std::string& answer) { note("server " + answer); });
        for (const char* name : {"screens.makeTransition", "game.single.setup", "game.single.start",
                                 "game.single.levelup.setup", "game.single.levelup.request", "play.with.friend.again",
                                 "feedback.request"}) {
            // The lambda outlives the loop, so it captures a string of its own. The same name is
            // kept beside the subscription id because unsubscribe() takes both.
            const std::string event = name;
            ids.emplace_back(zv::EventBus::instance()->subscribe(event, [this, event](const zv::Event& e) {
                // A transition is noted by its target, as in "to HomeScreenState". The other
                // events are noted by their own name.
                note(event == "screens.makeTransition" ? "to " + e.getData()["to"].getString() : event);
            }),
                             event);
        }
        // The scenario is what turns the controller's listeners into events and dialogs. The last
        // test resets it and then hears no event at all.
        scenario = std::make_unique<zv::QSNextActionLoggedInScreenScenario>();
    }
    // The scenario goes first, while the root screen and the bus still exist. The Java handlers,
    // the server observer and the subscriptions capture this fixture, so each is taken away before
    // its members are destroyed.
    ~QSNextActionLoggedInScreenScenarioTest() override {
        scenario.reset();
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
        zv::ReviewRequestAnswer::setObserverForTesting({});
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }

    // Each step with the number of store pages opened so far.
    void note(const std::string& step) {
        // The application's list of pages keeps growing within a test, so pagesBefore is
        // subtracted. "server give-rating-yes [1]" therefore means that the page was already open
        // when the answer went to the server.
        heard.push_back(step + " [" + std::to_string(app.getOpenedURLs().size() - pagesBefore) + "]");
    }
    QSNextActionLoggedInScreenCtrl& screen() { return root->getCtrls().qsNextActionLoggedInScreenCtrl; }
    // The shown dialog answered with the Java part's button code.
    void answer(int buttonCode) {
        frames(3);  // the alert reaches the Java part on a later frame
        // A failed assertion here leaves just this helper, not the test. The caller checks the
        // number of dialogs again for that reason.
        ASSERT_FALSE(dialogs.empty());
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(dialogs.size())), buttonCode);
    }

    StoreApp app;
    zv::AppScreen* root = nullptr;
    testing_support::FakeJava java;
    std::unique_ptr<zv::QSNextActionLoggedInScreenScenario> scenario;
    std::vector<std::string> dialogs;
    std::vector<std::string> heard;
    std::vector<std::pair<int64_t, std::string>> ids;
    // Stays 0 unless a test runs several cases that may open pages.
    size_t pagesBefore = 0;
};

// The presses call the controller's methods directly, without widgets or touches. Mode 5 gives the
// main button no meaning, hence its empty list.
TEST_F(QSNextActionLoggedInScreenScenarioTest, EachPressLeadsToItsScreenOrGame) {
    const struct {
        int mode;
        void (QSNextActionLoggedInScreenCtrl::*press)();
        std::vector<std::string> heard;
    } cases[] = {
        {1, &QSNextActionLoggedInScreenCtrl::onMainButton, {"game.single.setup [0]", "game.single.start [0]"}},
        {2,
         &QSNextActionLoggedInScreenCtrl::onMainButton,
         {"game.single.levelup.setup [0]", "game.single.levelup.request [0]"}},
        {3, &QSNextActionLoggedInScreenCtrl::onMainButton, {"to HomeScreenState [0]"}},
        {4, &QSNextActionLoggedInScreenCtrl::onMainButton, {"play.with.friend.again [0]"}},
        {5, &QSNextActionLoggedInScreenCtrl::onMainButton, {}},
        {1, &QSNextActionLoggedInScreenCtrl::onFriendButton, {"to PlayAFriendScreenState [0]"}},
        {5, &QSNextActionLoggedInScreenCtrl::onHomeLink, {"to HomeScreenState [0]"}},
    };
    for (const auto& c : cases) {
        screen().setMode(c.mode);
        // Cleared after setMode(), so that the list holds what the press itself caused.
        heard.clear();
        (screen().*c.press)();
        EXPECT_EQ(heard, c.heard) << c.mode;
    }
    EXPECT_TRUE(dialogs.empty());
}

// Accepting the rating goes home first and then reports, while refusing reports first and goes
// home last. Since both start with the same press, the transition must come from the dialog's
// answer. The page count rises from 0 to 1 between the analytics and the server step, which places
// the opening of the store there.
TEST_F(QSNextActionLoggedInScreenScenarioTest, TheReviewDialogsAnswerInTheirOrder) {
    const char* const rating = "Rating|Would you mind rating us on the app store?|No, thanks|Ok, sure";
    const char* const feedback = "Feedback|Would you mind leaving us some feedback?|No, thanks|Ok, sure";
    // Java's button codes: -1 the positive "Ok, sure", -2 the negative, 0 a
    // dialog closed otherwise.
    const struct {
        const char* name;
        bool enjoying;
        int code;
        // The dialog's four recorded strings joined with "|", in the order in which the Java
        // method receives them.
        const char* dialog;
        std::vector<std::string> heard;
        size_t pages;
    } cases[] = {
        {"rating accepted", true, -1, rating,
         {"analytics zv_enjoying_zevolant_yes [0]", "to HomeScreenState [0]", "analytics zv_give_rating_yes [0]",
          "server give-rating-yes [1]"},
         1},
        {"rating refused", true, -2, rating,
         {"analytics zv_enjoying_zevolant_yes [0]", "analytics zv_give_rating_no [0]", "server give-rating-no [0]",
          "to HomeScreenState [0]"},
         0},
        {"rating dismissed", true, 0, rating,
         {"analytics zv_enjoying_zevolant_yes [0]", "analytics zv_give_rating_no [0]", "server give-rating-no [0]",
          "to HomeScreenState [0]"},
         0},
        {"feedback accepted", false, -1, feedback,
         {"analytics zv_enjoying_zevolant_no [0]", "server enjoying-zevolant-no [0]",
          "analytics zv_leave_feedback_yes [0]", "feedback.request [0]"},
         0},
        {"feedback refused", false, -2, feedback,
         {"analytics zv_enjoying_zevolant_no [0]", "server enjoying-zevolant-no [0]",
          "analytics zv_leave_feedback_no [0]", "to HomeScreenState [0]"},
         0},
        {"feedback dismissed", false, 0, feedback,
         {"analytics zv_enjoying_zevolant_no [0]", "server enjoying-zevolant-no [0]",
          "analytics zv_leave_feedback_no [0]", "to HomeScreenState [0]"},
         0},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so the bracketed counts start from 0 even after "rating
        // accepted" has opened a page.
        pagesBefore = app.getOpenedURLs().size();
        heard.clear();
        // Emptying the list also restarts the ids at "alert-1" for the next dialog.
        dialogs.clear();
        screen().setMode(5);
        if (c.enjoying)
            screen().onYesButton();
        else
            screen().onNoButton();
        answer(c.code);
        // Stops the test before dialogs[0] is read from an empty list, and shows that one press
        // asks one question.
        ASSERT_EQ(dialogs.size(), 1u) << c.name;
        EXPECT_EQ(dialogs[0], c.dialog) << c.name;
        EXPECT_EQ(heard, c.heard) << c.name;
        // An assertion rather than an expectation, because back() below needs at least one page.
        ASSERT_EQ(app.getOpenedURLs().size() - pagesBefore, c.pages) << c.name;
        if (c.pages) {
            EXPECT_EQ(app.getOpenedURLs().back(), "market://details?id=com.zevolant");
        }
    }
}

// The whole list is compared, so a second page would fail as well as a wrong address.
TEST_F(QSNextActionLoggedInScreenScenarioTest, TheStorePageIsTheGamesOwn) {
    RateApp::showRatePage();
    EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{"market://details?id=com.zevolant"});
}

// The controller outlives the scenario here. Its own analytics still go out on "yes", but neither
// events nor a dialog follow from the listeners the scenario had set.
TEST_F(QSNextActionLoggedInScreenScenarioTest, AGoneScenarioLeavesTheListenersSilent) {
    scenario.reset();
    screen().setMode(1);
    screen().onMainButton();
    screen().setMode(5);
    screen().onYesButton();
    // A dialog reaches the Java part on a later frame, so the empty list proves something only
    // after the same three frames that answer() waits.
    frames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"analytics zv_enjoying_zevolant_yes [0]"});
    EXPECT_TRUE(dialogs.empty());
}

}  // namespace
