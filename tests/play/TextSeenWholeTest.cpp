// Every screen as a player sees it, at each device class: the game
// launched in this process against the fake game server, each screen
// reached the way the game reaches it and filled with the server's data,
// then its drawn frame read by ScreenLayoutCheck. A failure names the
// screen, the device and what is covered, cut or spilling.
#include "ScreenLayoutCheck.h"
#include "WholeGameFixture.h"

#include "app/root/AppScreenView.h"
#include "screens/states/ScreenState.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "screens/transitions/TransitionTable.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include "engine/scene/Node.h"
#include <map>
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
enum class Path { NewGuest, Menus, SingleGame };

struct Case {
    Path path;
    Device device;
};

const char* pathName(Path path) {
    switch (path) {
    case Path::NewGuest: return "NewGuest";
    case Path::Menus: return "Menus";
    case Path::SingleGame: return "SingleGame";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << pathName(c.path) << "@" << c.device.name; }

// The menu screens a registered player reaches from home, in this order.
const char* const kMenuStates[] = {
    "PowerUpShopScreenState", "StatScreenState",        "FAQScreenState",        "SettingsScreenState",
    "GalleryScreenState",     "CategoryScreenState",    "PlayAFriendScreenState", "AddAFriendScreenState",
    "HomeScreenState",
};

class TextSeenWholeTest : public WholeGameFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Device& device = GetParam().device;
        director().setOpenGLView(
            engine::GLView::createWithRect("seen-whole", engine::Rect(0, 0, device.width, device.height)));
        WholeGameFixture::SetUp();
    }

    // Lets the screen's entrance settle, draws one frame and reads it.
    void checkScreen(const std::string& state, double settleSeconds = 1.5) {
        stepServed([] { return false; }, settleSeconds);
        step();
        const engine::Director& d = director();
        zv::AppScreenView& views = root().getViews();
        std::vector<const engine::Node*> bars;
        for (const zv::ScreenView* bar : {static_cast<zv::ScreenView*>(&views.headerView), static_cast<zv::ScreenView*>(&views.footerView)})
            for (const engine::Node* node : bar->getScreenWidgets().getNodes()) bars.push_back(node);
        ScreenLayoutCheck check(engine::Rect(d.getVisibleOrigin(), d.getVisibleSize()), bars);
        const std::vector<std::string> found = check.check(d.getRenderer()->lastFrameCommands());
        checked.push_back(state);
        if (getenv("ZV_DUMP") && state == getenv("ZV_DUMP"))
            for (const auto& c : d.getRenderer()->lastFrameCommands())
                if (c.kind == engine::DrawCommand::Kind::Quad || c.kind == engine::DrawCommand::Kind::Text || c.kind == engine::DrawCommand::Kind::Scissor)
                    printf("DUMP %d z=%g node=%p parent=%p %s %s box=%s\n", (int)c.kind, c.globalZOrder, (void*)c.node, c.node ? (void*)c.node->getParent() : nullptr,
                           c.textureKey ? c.textureKey->c_str() : "", c.text.c_str(),
                           (std::to_string(c.transform.apply(engine::Rect(c.origin, c.size)).origin.x) + "," + std::to_string(c.transform.apply(engine::Rect(c.origin, c.size)).origin.y) + " " + std::to_string(c.transform.apply(engine::Rect(c.origin, c.size)).size.width) + "x" + std::to_string(c.transform.apply(engine::Rect(c.origin, c.size)).size.height)).c_str());
        const std::string where = state + " at " + GetParam().device.name;
        screenshot(std::string("seen-whole-") + GetParam().device.name + "-" + state);
        for (const std::string& fault : found) faults.push_back(where + ": " + fault);
    }

    // The shortest chain of the transition table from the state shown to `target`.
    std::vector<std::string> pathTo(const std::string& target) {
        const std::string from = root().getCurrentState() ? root().getCurrentState()->getId() : "EmptyState";
        std::map<std::string, std::string> cameFrom{{from, ""}};
        std::deque<std::string> open{from};
        while (!open.empty() && !cameFrom.count(target)) {
            const std::string at = open.front();
            open.pop_front();
            for (const zv::TransitionEntry& entry : zv::TransitionTable::entries()) {
                if (entry.fromState() != at || cameFrom.count(entry.toState())) continue;
                cameFrom[entry.toState()] = at;
                open.push_back(entry.toState());
            }
        }
        std::vector<std::string> chain;
        if (!cameFrom.count(target)) return chain;
        for (std::string at = target; at != from; at = cameFrom[at]) chain.insert(chain.begin(), at);
        return chain;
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
        checkScreen("OpponentMatchingScreenState", 0.5);
        passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
        step();
        playTheQuiz([this](int q) {
            if (q == 0) checkScreen("QSQuestionScreenState", 0);
            return std::string("R");
        });
        ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 30));
        checkScreen("QSWinLoseScreenState", 0.5);
        ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
        checkScreen("QSResultScreenState", 0.5);
        ASSERT_TRUE(stepServed([&] { return noted("ended " + after); }, 60));
        checkScreen(after);
    }

    void expectSeenWhole() {
        std::string report;
        for (const std::string& fault : faults) report += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << "screens checked:" << checked.size() << report;
    }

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
        for (const char* state : {"SignUpScreenState", "LogInScreenState"}) {
            goTo(state);
            checkScreen(state);
        }
        break;
    case Path::Menus:
        launchTo("authorised");
        checkScreen("HomeScreenState");
        for (const char* state : kMenuStates) {
            goTo(state);
            checkScreen(state);
        }
        break;
    case Path::SingleGame:
        launchTo("authorised");
        zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        playASingleGame("QSNextActionLoggedInScreenState");
        break;
    }
    EXPECT_EQ(count("Network.fail"), 0);
    expectSeenWhole();
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (Path path : {Path::NewGuest, Path::Menus, Path::SingleGame})
        for (const Device& device : kDevices) cases.push_back(Case{path, device});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PathsAndDevices, TextSeenWholeTest, testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(pathName(info.param.path)) + "_" + info.param.device.name;
                         });

}  // namespace
