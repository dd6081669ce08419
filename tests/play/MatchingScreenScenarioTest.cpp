// The matching flow over the root screen's real matching screen on the
// virtual clock: the opponent and picture wheels, the progress on the
// counter and the slow-loading dialog answered through the fake Java part.
#include "play/MatchingScreenScenario.h"

#include "api/HttpClient.h"
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/native/NativeAlert.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/TestImages.h"
#include "ui/AvatarFrame.h"
#include "ui/score/FlipScore.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;

// Each case publishes events on the bus, moves the virtual clock and then reads what came of it:
// the screen's journal of spins, the counter and avatar on the wheel, and the events and dialogs
// the fixture wrote down. The fixture puts its own members in place of process-wide instances
// while it is built and takes them out again in its destructor, so the order of both matters.
// Reading the spins empties the journal, so each look counts only what happened since the last
// one. The current state name is a plain field here, which lets a case report progress as if
// another screen were up.
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "OpponentMatchingScreenState";
};

// JNI descriptor of the call: five strings in, one string out. The string handed back is the
// alert's id, which a later answer has to name.
constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// Members are destroyed only after the destructor's body has run, so the body can still reach the
// screens, models and fake Java part while it uninstalls them.
class MatchingScreenScenarioTest : public testing_support::EngineFixture {
protected:
    MatchingScreenScenarioTest() {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
        engine::FileUtils::getInstance()->setWritablePath(writablePath() + "/");
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        // The bus and the root are reset before the root is fetched and before anything subscribes
        // below. Resetting the bus later would drop the subscriptions this fixture relies on.
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        zv::NativeAlert::installJavaCallback();
        // Records the message and the two button titles as "message|first|second" and returns an
        // id made from the number of dialogs so far: "alert-1", then "alert-2". answer() builds
        // the same id from the same count, so the push must come before the return value is made.
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kAlertSignature,
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[1].asString() + "|" + args[2].asString() + "|" + args[3].asString());
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        java.answer(platform::java::kNativeAlertClass, "dismissNativeAlert", "()V");
        for (const char* name : {"matchingScreen.showOpponents.ended", "matchingScreen.showPictures.usePictures.ended",
                                 "matchingScreen.wheelItems.cancel", "screens.makeTransition"}) {
            // Copied into a string because the handler captures it by value and runs long after
            // this loop.
            const std::string event = name;
            ids.emplace_back(zv::EventBus::instance()->subscribe(event,
                                                                 [this, event](const zv::Event& e) {
                                                                     std::string entry = event;
                                                                     // Only a transition carries its target, as in
                                                                     // "screens.makeTransition:HomeScreenState", so a
                                                                     // case can check where the flow leads.
                                                                     if (event == "screens.makeTransition")
                                                                         entry += ":" + e.getData()["to"].getString();
                                                                     heard.push_back(entry);
                                                                     // Grows in step with heard: entry i is the screen's
                                                                     // stop count at the moment event i arrived. That
                                                                     // shows whether the wheel was stopped before or
                                                                     // after an event, which the final count alone could
                                                                     // not.
                                                                     stopsWhenHeard.push_back(
                                                                         screen().getStopSearchingCount());
                                                                 }),
                             event);
        }
        addScreen();
        flow = std::make_unique<zv::MatchingScreenScenario>();
    }
    ~MatchingScreenScenarioTest() override {
        // The flow goes first, while the bus, the screen and the alert it works with are still
        // there.
        flow.reset();
        // The nodes hang in the scene, so they are stopped and taken out of it before the widget
        // list is cleared and the root is reset. This has to happen while root is still valid, as
        // view() goes through it.
        for (engine::Node* node : view().getScreenWidgets().getNodes()) {
            node->stopAllActions();
            node->removeFromParent();
        }
        view().getScreenWidgets().clear();
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
        // Giving up cancels the transfers of the process-wide client, made on that first use.
        using Client = zv::network::newclass::HttpClient;
        Client::destroyInstance();
        // Waits up to 20 seconds for the last client to be gone and fails the case otherwise, so
        // that no transfer runs on into the next case.
        EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
    }

    // The widgets must exist before they can be placed or added to the scene, and the controller
    // gets the view last, when it is complete.
    void addScreen() {
        view().initWidgets();
        view().setPositions();
        for (engine::Node* node : view().getScreenWidgets().getNodes()) scene()->addChild(node);
        screen().init(&view());
    }
    zv::OpponentMatchingScreenView& view() { return root->getViews().opponentMatchingScreenView; }
    zv::OpponentMatchingScreenCtrl& screen() { return root->getCtrls().opponentMatchingScreenCtrl; }
    zv::WheelSelect* wheel() { return view().getWheel(); }
    std::string counter() { return wheel()->getCompatibilityScore()->getValueStr(); }
    std::string shownNickname() { return wheel()->getAvatarFrame()->getNickname(); }
    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    static ApiObject progress(int percentage) {
        ApiObject data;
        data["percentage"] = percentage;
        return data;
    }
    // Announces the way from home to the matching screen. The wait for the slow-loading dialog
    // counts from here, and "from" is where "Try again later" leads back to.
    void openScreen() {
        ApiObject data;
        data["from"] = "HomeScreenState";
        data["to"] = "OpponentMatchingScreenState";
        publish("screens.makeTransition.begun", data);
    }
    // The matched opponent "rival" and `count` candidates "c0", "c1", ...
    static ApiObject opponents(int count) {
        // The rival's level is a number and the candidates' levels are strings, so both forms are
        // read. Compatibility rises from 60: opponents(3) gives c0 with 60, c1 with 61 and c2 with
        // 62.
        std::string json = R"({"realMatch":{"image":"","nickname":"rival","level":9},"possibleMatches":[)";
        for (int i = 0; i < count; ++i)
            json += std::string(i ? "," : "") + R"({"image":"","nickname":"c)" + std::to_string(i) +
                    R"(","level":"3","compatibility":)" + std::to_string(60 + i) + "}";
        ApiObject data;
        data.parseJSON(json + "]}");
        return data;
    }
    // Spins the matching screen was asked for since the last look.
    std::vector<std::string> spins() {
        std::vector<std::string> out;
        for (const std::string& line : screen().getJournal())
            if (line.rfind("showSearching", 0) == 0) out.push_back(line);
        // Clears the whole journal, not only the spin lines, so other entries must be read before
        // calling this.
        screen().clearJournal();
        return out;
    }
    // Matches whole entries. A transition is stored with its target, so it has to be counted by
    // the full text, target included.
    int count(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }
    void writePicture(const std::string& name) {
        const test_images::Bytes png = test_images::makePng(24, 24, 6);
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the method returns.
        std::ofstream(writablePath() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Answers the latest dialog, so at least one must have been shown: with none the id would be
    // "alert-0", which is never handed out. Code -2 is the first button and -1 is Ok.
    void answer(int buttonCode) {
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(dialogs.size())), buttonCode);
    }

    testing_support::InstalledAppCtrl appCtrl;
    StandInScreens screens;
    // Borrowed from AppScreenCtrl and not to be used after its reset in the destructor.
    zv::AppScreen* root = nullptr;
    zv::ModelsCtrl models;
    testing_support::FakeJava java;
    std::unique_ptr<zv::MatchingScreenScenario> flow;
    std::vector<std::string> dialogs;
    std::vector<std::string> heard;
    std::vector<int> stopsWhenHeard;
    // Subscription id and event name together, since unsubscribing takes both.
    std::vector<std::pair<int64_t, std::string>> ids;
};

// The number of items in a spin varies, so a line passes if it equals the text for some count from
// low to high, both included. With 5 and 7, "showSearching(6 items)" passes and "showSearching(8
// items)" does not.
bool isSpinOf(const std::string& line, int low, int high) {
    for (int n = low; n <= high; ++n)
        if (line == "showSearching(" + std::to_string(n) + " items)") return true;
    return false;
}

TEST_F(MatchingScreenScenarioTest, AStopDuringTheFirstSpinGivesExactlyOneMoreEndingOnTheOpponent) {
    publish("matchingScreen.showOpponents", opponents(12));
    step();
    std::vector<std::string> first = spins();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(isSpinOf(first[0], 5, 7)) << first[0];
    EXPECT_NE(counter(), "99%");
    advance(0.5);
    publish("matchingScreen.showOpponents.stop");
    // About 1.5 s into the first spin: the stop must neither cut it short nor start another one
    // yet.
    advance(1.0);
    EXPECT_TRUE(spins().empty());
    advance(0.6);  // the first spin ends within 2 s
    std::vector<std::string> last = spins();
    ASSERT_EQ(last.size(), 1u);
    // One item more than the 5 to 7 of a loading spin, because the matched opponent is added to
    // the last one.
    EXPECT_TRUE(isSpinOf(last[0], 6, 8)) << last[0];
    EXPECT_EQ(counter(), "99%");
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 0);
    // Time for the last spin to finish. The ending is reported when the wheel rests, not when that
    // spin starts.
    advance(2.1);
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
    EXPECT_EQ(shownNickname(), "rival");
    EXPECT_EQ(wheel()->getAvatarFrame()->getLevel(), "9");
    // Well over two spins' time, to show that the loop has really ended.
    advance(5);
    EXPECT_TRUE(spins().empty());
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
}

TEST_F(MatchingScreenScenarioTest, AStopBeforeTheStartIsIgnoredAndTheWheelSpinsOn) {
    // Comes while nothing is running. If it were remembered, the start below would end after its
    // first spin.
    publish("matchingScreen.showOpponents.stop");
    publish("matchingScreen.showOpponents", opponents(9));
    advance(8);
    const std::vector<std::string> loading = spins();
    // A spin lasts at most 2 s, so 8 s hold at least four.
    EXPECT_GE(loading.size(), 4u);
    for (const std::string& line : loading) EXPECT_TRUE(isSpinOf(line, 5, 7)) << line;
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 0);
    publish("matchingScreen.showOpponents.stop");
    // Up to 2 s for the spin still turning and up to 2 s for the last one, with a little to spare.
    advance(4.2);
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
    EXPECT_EQ(shownNickname(), "rival");
}

TEST_F(MatchingScreenScenarioTest, ShortAndBrokenCandidateListsNeverHangTheWheel) {
    const struct {
        const char* label;
        std::string data;
        // The exact number of items in each loading spin, or -1 where it may vary. Three
        // candidates are all shown; six allow only 5 or 6, as the usual 7 exceeds the list.
        // Without usable records the wheel still spins, with 0 items.
        int loadingItems;
    } cases[] = {
        {"none", R"({"realMatch":{"nickname":"rival","level":"9"},"possibleMatches":[]})", 0},
        {"three", opponents(3).getJSONString(), 3},
        {"six", opponents(6).getJSONString(), -1},
        {"not a list", R"({"realMatch":{"nickname":"rival","level":"9"},"possibleMatches":{"a":1}})", 0},
        {"no records", R"({"realMatch":{"nickname":"rival","level":"9"},"possibleMatches":[1,"x",[]]})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture and one flow, so the endings of the case before must not be
        // counted again.
        heard.clear();
        ApiObject data;
        data.parseJSON(c.data);
        publish("matchingScreen.showOpponents", data);
        advance(4.5);
        const std::vector<std::string> loading = spins();
        ASSERT_GE(loading.size(), 2u);
        for (const std::string& line : loading) {
            if (c.loadingItems >= 0)
                EXPECT_EQ(line, "showSearching(" + std::to_string(c.loadingItems) + " items)");
            else
                EXPECT_TRUE(isSpinOf(line, 5, 6)) << line;
        }
        publish("matchingScreen.showOpponents.stop");
        advance(4.2);
        EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
        EXPECT_EQ(shownNickname(), "rival");
        // Throws away the journal of the last spin, which would otherwise be taken for a loading
        // spin of the next case.
        spins();
    }
}

TEST_F(MatchingScreenScenarioTest, AnotherStartSilencesTheFlowBefore) {
    publish("matchingScreen.showOpponents", opponents(12));
    advance(0.5);
    // The first flow's spin still turns when the second starts.
    publish("matchingScreen.showOpponents", opponents(12));
    // Two loops side by side would start at least six spins by now, at 2 s or less each, so the
    // limit of five below tells them from one.
    advance(6);
    // One loop only: spins follow one another, never two per spin's time.
    EXPECT_LE(spins().size(), 5u);
    publish("matchingScreen.showOpponents.stop");
    advance(6);
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
}

TEST_F(MatchingScreenScenarioTest, ProgressShowsCappedOnTheMatchingScreenOnlyAndTheLastSpinShows99) {
    std::vector<std::string>& urls = models.topicPictures.getURL();
    for (int i = 1; i <= 25; ++i) {
        writePicture("t" + std::to_string(i) + ".png");
        urls.push_back("https://127.0.0.1:1/pictures/iphone5/t" + std::to_string(i) + ".png");
    }
    // Initialised again because the fixture did it while the list of picture URLs was still empty.
    screen().init(&view());
    ApiObject opponent;
    opponent.parseJSON(R"({"image":"","nickname":"Zevolant","level":"99"})");
    publish("matchingScreen.showPictures.usePictures", opponent);
    // The stored progress starts at 1 while the counter starts at "0%": the two are separate
    // values.
    EXPECT_EQ(flow->getLoadingProgress(), 1);
    step();
    EXPECT_EQ(counter(), "0%");
    const struct {
        const char* screen;
        int percentage;
        // What the counter reads afterwards. 120 is shown as "96%", 50 on the home screen leaves
        // the "96%" standing, and 14 shows that the counter may also go down.
        const char* shown;
    } cases[] = {
        {"OpponentMatchingScreenState", 40, "40%"}, {"OpponentMatchingScreenState", 96, "96%"},
        {"OpponentMatchingScreenState", 120, "96%"}, {"HomeScreenState", 50, "96%"},
        {"OpponentMatchingScreenState", 14, "14%"},
    };
    for (const auto& c : cases) {
        screens.current = c.screen;
        publish("matchingScreen.showPictures.usePictures.showProgress", progress(c.percentage));
        // The stored value is neither capped nor tied to the current screen: it is 120 and then 50
        // while the counter stays at "96%".
        EXPECT_EQ(flow->getLoadingProgress(), c.percentage);
        step();
        EXPECT_EQ(counter(), c.shown) << c.percentage << " on " << c.screen;
    }
    // Reported while loading: kept, not shown.
    publish("matchingScreen.showPictures.usePictures.setProgress", progress(77));
    step();
    EXPECT_EQ(flow->getLoadingProgress(), 77);
    EXPECT_EQ(counter(), "14%");
    publish("matchingScreen.showPictures.usePictures.stop");
    advance(4.2);
    // Loading reports stop at 96, so 99 appears only with the last spin.
    EXPECT_EQ(counter(), "99%");
    EXPECT_EQ(count("matchingScreen.showPictures.usePictures.ended"), 1);
    // The opponent without picture is not appended: the wheel stops on a topic picture.
    EXPECT_FALSE(wheel()->getAvatarFrame()->getAvatar().empty());
}

TEST(MatchingScreenScenarioMessages, SlowLoadingSpeaksOfTwoMinutesThenOneThenNothing) {
    const std::string two = "Your connection seems a little slow. It will take about 2 more minutes.";
    const std::string one = "Your connection seems a little slow. It will take about 1 more minutes.";
    // The cases sit on both sides of each limit: 14 still means two minutes, 15 to 29 one minute,
    // and from 30 the empty text means that no dialog is due.
    const struct {
        int progress;
        std::string message;
    } cases[] = {{0, two}, {14, two}, {15, one}, {29, one}, {30, ""}, {96, ""}};
    for (const auto& c : cases) EXPECT_EQ(zv::MatchingScreenScenario::slowLoadingMessage(c.progress), c.message);
}

TEST_F(MatchingScreenScenarioTest, SlowLoadingAsksAt15SecondsAndTryAgainLaterGoesHome) {
    const struct {
        int progress;
        bool dialog;
    } cases[] = {{14, true}, {15, true}, {29, true}, {30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // Dialog ids are made from the size of this list, so they start again at "alert-1" in each
        // case.
        dialogs.clear();
        heard.clear();
        stopsWhenHeard.clear();
        publish("matchingScreen.showOpponents", opponents(8));
        publish("matchingScreen.showPictures.usePictures.setProgress", progress(c.progress));
        openScreen();
        // Just short of the 15 s; the next 0.2 s pass the limit, so the dialog is shown to come
        // neither early nor late.
        advance(14.9);
        EXPECT_TRUE(dialogs.empty());
        advance(0.2);
        frames(3);  // the alert reaches the Java part on a later frame
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
        if (!c.dialog) continue;
        EXPECT_EQ(dialogs[0], zv::MatchingScreenScenario::slowLoadingMessage(c.progress) + "|Try again later|Ok");
        // The stop count keeps growing over the cases, so it is compared with its value just
        // before the answer.
        const int stopsBefore = screen().getStopSearchingCount();
        answer(-2);  // the first, negative button
        ASSERT_EQ(heard, (std::vector<std::string>{"matchingScreen.wheelItems.cancel",
                                                   "screens.makeTransition:HomeScreenState"}));
        // The wheel is stopped after the cancel is published and before the way home.
        EXPECT_EQ(stopsWhenHeard, (std::vector<int>{stopsBefore, stopsBefore + 1}));
        EXPECT_TRUE(flow->isWheelCancelled());
        EXPECT_FALSE(wheel()->isSpinning());
        // After the cancel a stop must not bring the wheel to the opponent or report an ending,
        // since the player has left.
        publish("matchingScreen.showOpponents.stop");
        advance(5);
        EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 0);
    }
}

TEST_F(MatchingScreenScenarioTest, OkKeepsTheWheelAndLoadingClosesTheDialog) {
    publish("matchingScreen.showOpponents", opponents(8));
    publish("matchingScreen.showPictures.usePictures.setProgress", progress(5));
    openScreen();
    advance(15.1);
    frames(3);
    ASSERT_EQ(dialogs.size(), 1u);
    answer(-1);
    advance(3);
    EXPECT_FALSE(spins().empty());
    // Ok publishes neither the cancel nor a transition.
    EXPECT_TRUE(heard.empty());
    // The player's answer closed the dialog, so the flow has nothing to dismiss.
    EXPECT_EQ(java.count("dismissNativeAlert"), 0u);

    // Shown again on the next opening, and closed unanswered when loading ends.
    openScreen();
    // The wait starts afresh with each opening, although the first dialog was already answered.
    advance(15.1);
    frames(3);
    ASSERT_EQ(dialogs.size(), 2u);
    publish("matchingScreen.showOpponents.stop");
    // Checked without moving the clock: the dialog is dismissed while the stop is being published,
    // not when the wheel comes to rest.
    EXPECT_EQ(java.count("dismissNativeAlert"), 1u);
    advance(5);
    EXPECT_EQ(count("matchingScreen.showOpponents.ended"), 1);
    // No dialog is up: another ".stop" closes nothing.
    publish("matchingScreen.showOpponents.stop");
    EXPECT_EQ(java.count("dismissNativeAlert"), 1u);
}

}  // namespace
