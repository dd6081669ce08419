// Every screen as a player sees it, at each device class: the game
// launched in this process against the fake game server, each screen
// reached the way the game reaches it and filled with the server's data,
// then its drawn frame read by ScreenLayoutCheck. A failure names the
// screen, the device and what is covered, cut or spilling.
#include "ScreenLayoutCheck.h"
#include "WholeGameFixture.h"

#include "support/RemeasuredLayout.h"

#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUp2ScreenView.h"
#include "accountscreens/SignUpScreenView.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "game/games/GameModel.h"
#include "menus/TestModeScreenView.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"
#include "screens/frame/HeaderView.h"
#include "screens/states/ScreenState.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "screens/transitions/TransitionTable.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using whole_game_test::ScreenLayoutCheck;
using whole_game_test::WholeGameFixture;

struct Device {
    const char* name;
    float width;
    float height;
};

// The four device classes at their own sizes, a narrow and an adapted tall frame.
const Device kDevices[] = {
    {"iphone4s", 640, 960},    {"iphone5", 640, 1136},       {"iphone6", 750, 1334},
    {"iphone6plus", 1080, 1920}, {"narrow540", 540, 960}, {"adaptedTall", 1080, 2340},
};

// A path through the game, each screen on it checked.
enum class Path { NewGuest, Menus, SingleGame, Tutorial, FriendResults, HardPrompt, FriendGame };

struct Case {
    Path path;
    Device device;
};

// The menu screens a registered player reaches from home, in this order.
const char* const kMenuStates[] = {
    "PowerUpShopScreenState", "StatScreenState",        "FAQScreenState",        "SettingsScreenState",
    "GalleryScreenState",     "CategoryScreenState",    "PlayAFriendScreenState", "AddAFriendScreenState",
    "HomeScreenState",
};

// The developer overlay is in no transition: checked under its view's id.
constexpr const char* kTestModeScreen = "TestModeScreenView";

// Each path and the screens it must have checked, so that a path that
// stops short fails.
struct PathStates {
    Path path;
    const char* name;
    std::vector<std::string> states;
};
const PathStates kPaths[] = {
    {Path::NewGuest,
     "NewGuest",
     {"EasyStartScreenState", "OpponentMatchingScreenState", "QSQuestionScreenState", "QSWinLoseScreenState",
      "QSResultScreenState", "QSLoginSoftScreenState", "LogInScreenState", "SignUpScreenState",
      "SignUp2ScreenState"}},
    {Path::Menus,
     "Menus",
     {"HomeScreenState", "PowerUpShopScreenState", "StatScreenState", "FAQScreenState", "SettingsScreenState",
      "GalleryScreenState", "CategoryScreenState", "PlayAFriendScreenState", "AddAFriendScreenState",
      kTestModeScreen}},
    {Path::SingleGame,
     "SingleGame",
     {"OpponentMatchingScreenState", "QSQuestionScreenState", "QSWinLoseScreenState", "QSResultScreenState",
      "QSNextActionLoggedInScreenState"}},
    {Path::Tutorial, "Tutorial", {"QSQuestionScreenState"}},
    {Path::FriendResults, "FriendResults", {"QSWinLoseScreenState", "QSResultScreenState"}},
    {Path::HardPrompt,
     "HardPrompt",
     {"LoadingScreenState", "EasyStartScreenState", "OpponentMatchingScreenState", "QSQuestionScreenState",
      "QSWinLoseScreenState", "QSResultScreenState", "QSLoginHardScreenState"}},
    {Path::FriendGame,
     "FriendGame",
     {"OpponentMatchingScreenState", "QSQuestionScreenState", "QSWinLoseScreenState", "QSResultScreenState",
      "QSNextActionLoggedInScreenState", "QSResultWithFriendScreenState"}},
};

const PathStates& pathStates(Path path) {
    for (const PathStates& row : kPaths)
        if (row.path == path) return row;
    return kPaths[0];
}

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << pathStates(c.path).name << "@" << c.device.name;
}

// Where the layout's own numbers make a text collide; kept as they stand,
// and each still seen, so that the list does not outlive its cases.
struct LayoutCollision {
    Path path;
    const char* state;
    const char* device;
    const char* fault;
};
const LayoutCollision kLayoutCollisions[] = {
    // The label is scaled to 0.07 of the height: on a tall frame wider than the frame.
    {Path::SingleGame, "QSNextActionLoggedInScreenState", "adaptedTall",
     "label \"Great Progress!\" runs out of the frame"},
    // The notice's letters follow the background's height, its picture the
    // width: on a tall frame its widest line reaches the notice's edges.
    {Path::Menus, "PowerUpShopScreenState", "adaptedTall",
     "label \"Note that you can only use Power-Ups ...\" comes closer to the edge of its own picture ps-notice.png"},
};

class TextSeenWholeTest : public WholeGameFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Device& device = GetParam().device;
        engine::GLView* view =
            engine::GLView::createWithRect("seen-whole", engine::Rect(0, 0, device.width, device.height));
        director().setOpenGLView(view);
        WholeGameFixture::SetUp();
        // The layout metrics of this device, as the launch will set it up:
        // the process keeps those of the first device it measured.
        zv::AppDelegate::setUpDevice(*view);
        layout = std::make_unique<testing_support::RemeasuredLayout>();
    }

    // Lets the screen's entrance settle, draws one frame and reads it.
    // `moment` tells apart the pictures of one screen checked again.
    void checkScreen(const std::string& state, double settleSeconds = 1.5, const std::string& moment = {}) {
        stepServed([] { return false; }, settleSeconds);
        step();
        checkLastFrame(state, moment);
    }

    // Reads the frame drawn last; its picture is kept as well.
    void checkLastFrame(const std::string& state, const std::string& moment = {}) {
        const engine::Director& d = director();
        zv::AppScreenView& views = root().getViews();
        std::vector<const engine::Node*> bars;
        for (const zv::ScreenView* bar : {static_cast<const zv::ScreenView*>(&views.headerView),
                                          static_cast<const zv::ScreenView*>(&views.footerView)})
            for (const engine::Node* node : bar->getScreenWidgets().getNodes()) bars.push_back(node);
        ScreenLayoutCheck check(engine::Rect(d.getVisibleOrigin(), d.getVisibleSize()), &root(), bars);
        const std::vector<std::string> found = check.check(d.getRenderer()->lastFrameCommands());
        checked.push_back(state);
        const std::string where = state + " at " + GetParam().device.name;
        for (const std::string& fault : found) faults.push_back(where + ": " + fault);
        screenshot(std::string("seen-whole-") + GetParam().device.name + "-" + state + (moment.empty() ? "" : "-") +
                   moment);
    }

    // A screen whose counting runs until it is left is read in its last
    // frame, as the transition away begins.
    void checkWhenLeaving(const std::string& state) {
        zv::EventBus::instance()->subscribe("screens.makeTransition.begun", [this, state](const zv::Event& event) {
            const zv::ApiObject& data = event.getData();
            if (!data.hasMemeber("from") || data["from"].getString() != state) return;
            if (std::find(checked.begin(), checked.end(), state) == checked.end()) checkLastFrame(state);
        });
    }

    // The shortest chain of the transition table from the state shown to `target`.
    std::vector<std::string> pathTo(const std::string& target) {
        const std::string from = root().getCurrentState() ? root().getCurrentState()->getId() : "EmptyState";
        return zv::TransitionTable::pathBetween(from, target);
    }

    // Through the game's own transitions, the screens' flows filling them.
    void goTo(const std::string& state) {
        const std::vector<std::string> chain = pathTo(state);
        ASSERT_FALSE(chain.empty()) << "no transitions lead to " << state;
        for (const std::string& next : chain) {
            const int before = count("ended " + next);
            ASSERT_TRUE(stepServed([&] { return !root().getTransitionCtrl().isTransitionPerforming(); }, 30));
            ASSERT_TRUE(root().makeTransition(next)) << next;
            ASSERT_TRUE(stepServed([&] { return count("ended " + next) > before; }, 30)) << next;
        }
    }

    // From the matching screen's spin to the next screen after the result.
    void playASingleGame(const std::string& after) {
        ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
        // Mid-spin: the wheel turns on towards the opponent it stops at.
        ASSERT_TRUE(stepServed([&] { return noted("matchingScreen.showOpponents.stop"); }));
        checkScreen("OpponentMatchingScreenState", 0.3);
        passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
        step();
        playTheQuiz([this](int q) {
            if (q == 0) checkScreen("QSQuestionScreenState", 0);
            return std::string("R");
        });
        ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 30));
        checkScreen("QSWinLoseScreenState", 0.5);
        checkWhenLeaving("QSResultScreenState");
        ASSERT_TRUE(stepServed([&] { return noted("ended " + after); }, 90));
        EXPECT_NE(std::find(checked.begin(), checked.end(), "QSResultScreenState"), checked.end());
        checkScreen(after);
    }

    // A guest's e-mail sign-up from the sign-up screen shown: the address
    // and the password typed, Sign up tapped, the confirmation answered; on
    // to the user-name step.
    void signUpByEmail() {
        zv::SignUpScreenView& signUp = root().getViews().signUpScreenView;
        // An address of its own: the process's server keeps every account made.
        static int accounts = 0;
        const std::string email =
            "seen.whole." + std::string(GetParam().device.name) + "." + std::to_string(++accounts) + "@example.org";
        typeInto(signUp.getEmailBox(), email);
        typeInto(signUp.getPasswordBox(), "seen-Whole-42");
        typeInto(signUp.getConfirmPasswordBox(), "seen-Whole-42");
        const int before = count("ended SignUp2ScreenState");
        tap(centreOf(signUp.getSignUpButton()->getButton()));
        ASSERT_TRUE(stepServed([&] { return count("ended SignUp2ScreenState") > before; }, 30));
        ASSERT_TRUE(stepServed([&] { return !alerts.empty(); }, 10));
        EXPECT_EQ(alerts.back().rfind("E-mail confirmation|", 0), 0u) << alerts.back();
        // The platform's code of the pop-up's first button.
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(alerts.size())), -2);
    }

    void typeInto(zv::ZVEditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(focus(box));
        for (size_t i = 0; i < 40 && !box->getText().empty(); ++i) backspace();
        ASSERT_TRUE(type(text));
        ASSERT_TRUE(pressReturn());
    }

    // The header's hidden tap code, tapped on its two buttons.
    void openTestMode() {
        zv::HeaderView& header = root().getViews().headerView;
        ASSERT_NE(header.getLeftButton(), nullptr);
        ASSERT_NE(header.getRightButton(), nullptr);
        for (int button : zv::HeaderCtrl::testModeTapCodeSetting()) {
            tap(centreOf(button == 1 ? header.getLeftButton() : header.getRightButton()));
            step();
        }
        ASSERT_TRUE(root().getCtrls().testModeScreenCtrl.isShown()) << "the test mode did not open";
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // Every screen the path names was reached and checked.
    void expectPathWalked() {
        for (const std::string& state : pathStates(GetParam().path).states)
            EXPECT_NE(std::find(checked.begin(), checked.end(), state), checked.end()) << state << " not checked";
    }

    void expectSeenWhole() {
        expectPathWalked();
        std::string report;
        for (const std::string& fault : faults)
            if (!collision(fault)) report += "\n  " + fault;
        EXPECT_TRUE(report.empty()) << "screens checked: " << checked.size() << report;
        for (const LayoutCollision& known : kLayoutCollisions) {
            if (known.path != GetParam().path || GetParam().device.name != std::string(known.device)) continue;
            if (std::find(checked.begin(), checked.end(), known.state) == checked.end()) continue;
            const std::string expected = std::string(known.state) + " at " + known.device + ": " + known.fault;
            EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                    [&](const std::string& fault) { return fault.rfind(expected, 0) == 0; }))
                << "no longer seen: " << expected;
        }
    }

    bool collision(const std::string& fault) const {
        for (const LayoutCollision& known : kLayoutCollisions) {
            if (known.path != GetParam().path) continue;
            const std::string prefix = std::string(known.state) + " at " + known.device + ": " + known.fault;
            if (fault.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    std::unique_ptr<testing_support::RemeasuredLayout> layout;
    std::vector<std::string> checked;
    std::vector<std::string> faults;
};

TEST_P(TextSeenWholeTest, EveryScreenOnThePathShowsItsTextsWholeAndItsPicturesInTheirFrames) {
    switch (GetParam().path) {
    case Path::NewGuest:
        launchTo("new-guest", "EasyStartScreenState");
        checkScreen("EasyStartScreenState");
        zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        playASingleGame("QSLoginSoftScreenState");
        for (const char* state : {"LogInScreenState", "SignUpScreenState"}) {
            goTo(state);
            checkScreen(state);
        }
        signUpByEmail();
        checkScreen("SignUp2ScreenState", 1.5, "empty");
        // The user name typed and checked by the server: its answer shown.
        typeInto(root().getViews().signUp2ScreenView.getUserNameBox(), "Seen_Whole7");
        advance(1.2);
        ASSERT_TRUE(stepServed([&] { return root().getCtrls().signUp2ScreenCtrl.getSubmitEnabled(); }, 10));
        checkScreen("SignUp2ScreenState", 0.5);
        break;
    case Path::Menus:
        launchTo("authorised");
        checkScreen("HomeScreenState");
        for (const char* state : kMenuStates) {
            goTo(state);
            checkScreen(state);
        }
        // The developer overlay over home, then closed with its Save button.
        openTestMode();
        checkScreen(kTestModeScreen, 0.5);
        tap(centreOf(root().getViews().testModeScreenView.saveButton));
        step();
        EXPECT_FALSE(root().getCtrls().testModeScreenCtrl.isShown());
        break;
    case Path::SingleGame:
        launchTo("authorised");
        zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        playASingleGame("QSNextActionLoggedInScreenState");
        break;
    case Path::Tutorial:
        // The third game opens with the power-ups' tutorial over the question.
        launchTo("authorised");
        zv::Config::getInstance()->setCountPlayedGames(2);
        zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
        passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
        checkScreen("QSQuestionScreenState", 2);
        break;
    case Path::FriendResults: {
        // A finished game with a friend opened from home: its win/lose and
        // result screens with both players' rounds.
        launchTo("authorised");
        zv::ApiObject finished;
        for (const zv::GameModel& game : models().games.getGames())
            if (game.getGameData()["stage"].getString() == "results") finished = game.getGameData();
        ASSERT_TRUE(finished.isKeySet("id")) << "no finished game on home";
        zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.with.friend.show_results.from_game_list", finished);
        ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 30));
        checkScreen("QSWinLoseScreenState", 0.5);
        checkWhenLeaving("QSResultScreenState");
        ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
        // The result stays until the player leaves it: read once its counting is over.
        stepServed([&] { return std::find(checked.begin(), checked.end(), "QSResultScreenState") != checked.end(); },
                   8);
        if (std::find(checked.begin(), checked.end(), "QSResultScreenState") == checked.end())
            checkScreen("QSResultScreenState", 0);
        break;
    }
    case Path::HardPrompt:
        // A guest out of anonymous quizzes: the launch (the session's
        // creation held back, as on a slow network, while the hourglass grows
        // in), a game, the prompt that cannot be passed by.
        ASSERT_TRUE(server().hold("Auth.createSession", 20, 1));
        launchTo("hard-prompt", "EasyStartScreenState", [this] {
            ASSERT_TRUE(waitFor([] { return server().count("Auth.createSession") == 1; }, std::chrono::seconds(10)));
            advance(1.5);
            step();
            checkLastFrame("LoadingScreenState");
            EXPECT_EQ(server().release("Auth.createSession"), 1);
        });
        checkScreen("EasyStartScreenState");
        zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        playASingleGame("QSLoginHardScreenState");
        break;
    case Path::FriendGame: {
        // A friend's challenge played from home to its next action, then
        // the result with that friend: the round just played, counted.
        launchTo("authorised");
        zv::ApiObject challenge;
        for (const zv::GameModel& game : models().games.getGames())
            if (game.getGameData()["stage"].getString() == "challenged") challenge = game.getGameData();
        ASSERT_TRUE(challenge.isKeySet("id")) << "no challenge on home";
        zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.with.friend.continue", challenge);
        ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
        checkScreen("OpponentMatchingScreenState", 0.3);
        passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                              "matchingScreen.showPictures.usePictures.ended");
        step();
        playTheQuiz([this](int q) {
            if (q == 0) checkScreen("QSQuestionScreenState", 0);
            return std::string("R");
        });
        ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 60));
        checkScreen("QSWinLoseScreenState", 0.5);
        checkWhenLeaving("QSResultScreenState");
        ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 90));
        checkScreen("QSNextActionLoggedInScreenState");
        goTo("QSResultWithFriendScreenState");
        // Both counters flipped and the win's bonus in, then Play Again.
        zv::QSResultWithFriendScreenOneRoundView& result = root().getViews().qsResultWithFriendScreenOneRoundView;
        auto bonusIn = [&result] {
            return result.getBonusPointsLabel() && result.getBonusPointsLabel()->getDisplayedOpacity() == 255;
        };
        ASSERT_TRUE(stepServed(bonusIn, 10));
        checkScreen("QSResultWithFriendScreenState", 0, "bonus");
        checkScreen("QSResultWithFriendScreenState", 8);
        break;
    }
    }
    EXPECT_EQ(count("Network.fail"), 0);
    expectSeenWhole();
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const PathStates& row : kPaths)
        for (const Device& device : kDevices) cases.push_back(Case{row.path, device});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PathsAndDevices, TextSeenWholeTest, testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(pathStates(info.param.path).name) + "_" + info.param.device.name;
                         });

}  // namespace
