/*
 * Checks how the bottom menu and header follow screen transitions, and how the menu's buttons ask
 * for screens. A test shows footer and header, builds the scenario, publishes the beginning of a
 * transition and steps one tick before it compares selection, position, enabled state and header.
 * The rule table feeds one parameterised test; the plain tests cover clicks, analytics, the
 * power-up query and a destroyed scenario. Clicks are seen from outside, through a bus
 * subscription that fills `requested` and the fake Java call log.
 */
#include "app/BottomMenuScenario.h"

#include "screens/FooterFixture.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "screens/frame/HeaderCtrl.h"
#include "screens/frame/HeaderView.h"
#include "support/FakeJava.h"
#include "ui/ImageButton.h"

#include "engine/scene/Sprite.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Expected effect on the menu's position. Keep resolves to whatever the start was, while Show and
// Hide fix the result from either start.
enum class Slide { Keep, Show, Hide };
// The same for the enabled flag, which is independent of the position: SignUpScreenState to
// SignUp2ScreenState switches the menu off but leaves it in place.
enum class Switch { Keep, On, Off };
// Selected before each rule runs, so an untouched selection can be told from -1 and from the
// indices 0, 1 and 2 that rules set.
constexpr int kKept = 3;  // the FAQ button, which no rule presses

// One transition begun, and how the menu and the header stand at the next
// tick. `selected` is kKept when no rule touches the selection.
struct RuleCase {
    const char* from;
    const char* to;
    // What the power-up query answers. It matters on arrival at home; with FAQScreenState as the
    // target the same answer changes nothing.
    bool withoutPowerups;
    // -1 means that the rule leaves no button pressed.
    int selected;
    Slide menu;
    Switch enabled;
    bool headerShown;  // shown by a rule; else left as it was
    // Button 1 ends disabled with its inactive icon, even where `enabled` is On.
    bool powerUpDisabled;
};

// GoogleTest prints a failing parameter through this operator, so a row reads as "HomeScreenState
// > QSResultScreenState" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    return out << c.from << " > " << c.to << (c.withoutPowerups ? " without power-ups" : "");
}

// Several rules can act on one transition, and a row holds their combined result. From
// QSResultScreenState to OpponentMatchingScreenState, rule 1 hides the menu and shows the header
// while rule 5 clears the selection to -1; from HomeScreenState only rule 1 acts and the selection
// stays.
const RuleCase kRules[] = {
    // 1, and from the result screen also 5.
    {"HomeScreenState", "OpponentMatchingScreenState", false, kKept, Slide::Hide, Switch::Keep, true, false},
    {"QSResultScreenState", "OpponentMatchingScreenState", false, -1, Slide::Hide, Switch::Keep, true, false},
    // 2, 3
    {"QSQuestionScreenState", "QSResultWithFriendScreenState", false, -1, Slide::Hide, Switch::Keep, false, false},
    {"PlayAFriendScreenState", "AddAFriendScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    // 4 (and 5 on its target)
    {"QSWinLoseScreenState", "QSNextActionLoggedInScreenState", false, -1, Slide::Show, Switch::Keep, true, false},
    {"QSQuestionScreenState", "QSNextActionLoggedInScreenState", false, -1, Slide::Show, Switch::Keep, true, false},
    {"QSResultScreenState", "QSNextActionLoggedInScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    // 5 from the result screen; to home rule 15 presses home again.
    {"QSResultScreenState", "SettingsScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    {"QSResultScreenState", "HomeScreenState", false, 0, Slide::Keep, Switch::Keep, false, false},
    // 6
    {"HomeScreenState", "QSResultScreenState", false, -1, Slide::Hide, Switch::Keep, false, false},
    // 7, 8: the header is not touched.
    {"SignUp2ScreenState", "HomeScreenState", false, 0, Slide::Show, Switch::On, false, false},
    {"GalleryScreenState", "HomeScreenState", false, 0, Slide::Show, Switch::On, false, false},
    // 9: disabled, not hidden.
    {"SignUpScreenState", "SignUp2ScreenState", false, kKept, Slide::Keep, Switch::Off, false, false},
    // 10, 11, 12
    {"LogInScreenState", "SignUpScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    {"HomeScreenState", "LogInScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    {"HomeScreenState", "PlayAFriendScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    // 13
    {"LogInScreenState", "HomeScreenState", false, 0, Slide::Show, Switch::On, true, false},
    {"SignUpScreenState", "HomeScreenState", false, 0, Slide::Show, Switch::On, true, false},
    // 14
    {"QSLoginSoftScreenState", "HomeScreenState", false, 0, Slide::Show, Switch::Keep, false, false},
    // 15: the power-up button goes off again, also after a rule enabled the menu.
    {"SettingsScreenState", "HomeScreenState", false, 0, Slide::Keep, Switch::Keep, false, false},
    {"SettingsScreenState", "HomeScreenState", true, 0, Slide::Keep, Switch::Keep, false, true},
    {"LogInScreenState", "HomeScreenState", true, 0, Slide::Show, Switch::On, true, true},
    {"QSLoginSoftScreenState", "HomeScreenState", true, 0, Slide::Show, Switch::Keep, false, true},
    // 16 to 19
    {"HomeScreenState", "PowerUpShopScreenState", false, 1, Slide::Keep, Switch::Keep, false, false},
    {"HomeScreenState", "StatScreenState", false, 2, Slide::Keep, Switch::Keep, false, false},
    {"HomeScreenState", "CategoryScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    {"SignUpScreenState", "LogInScreenState", false, -1, Slide::Keep, Switch::Keep, false, false},
    // No rule: names are whole strings; other targets are left alone.
    {"HomeScreenState", "FAQScreenState", true, kKept, Slide::Keep, Switch::Keep, false, false},
    {"LogInScreen", "HomeScreenStateX", true, kKept, Slide::Keep, Switch::Keep, false, false},
    {"", "", false, kKept, Slide::Keep, Switch::Keep, false, false},
};

// The root screen with header and footer shown, the bottom-menu scenario
// in place and analytics recorded.
class BottomMenuScenarioFixture : public screens_testing::FooterFixture {
protected:
    // The reset comes before the subscription, which has to land on the bus the test publishes to.
    // Click analytics are sent only while isDefaultServer is set.
    BottomMenuScenarioFixture() {
        zv::EventBus::resetForTesting();
        zv::Config::getInstance()->isDefaultServer = true;
        java.answerActivity();
        zv::EventBus::instance()->subscribe("screens.makeTransition", [this](const zv::Event& event) {
            requested.push_back(event.getData()["to"].getString());
        });
    }
    // The subscription captures `this`, so the bus is reset while `requested` still exists.
    ~BottomMenuScenarioFixture() override { zv::EventBus::resetForTesting(); }

    zv::HeaderCtrl& header() { return root->getCtrls().headerCtrl; }
    void showHeader() {
        zv::ScreenStateAdd add(&root->getViews().headerView, &header());
        add.setScreen(root);
        add.set();
        zv::ScreenStateMain main(&root->getViews().headerView, &header());
        main.set();
    }
    // The footer and header are in place before the scenario that acts on them. Tests that need a
    // changing answer or no query at all build the scenario themselves.
    void start(bool withoutPowerups) {
        showFooter();
        showHeader();
        scenario = std::make_unique<zv::BottomMenuScenario>([withoutPowerups] { return withoutPowerups; });
    }
    // Publishes only the event. The rules act at the next tick, so a caller steps before looking
    // at their effect.
    void begun(const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        zv::EventBus::instance()->publish("screens.makeTransition.begun", data);
    }
    // The exact comparison works for a menu at rest, at 0 or at -180; after a slide, callers
    // advance 0.6 first.
    bool menuShown() { return menu()->getPosition().y == 0; }
    bool enabled(int button) { return menu()->getButton(button)->isEnabled(); }
    std::vector<std::string> analytics() {
        std::vector<std::string> events;
        for (const auto& call : java.calls("logEventFirebase")) events.push_back(call.args.at(0).asString());
        return events;
    }

    testing_support::FakeJava java;
    // Declared after `java`, so it is destroyed before it.
    std::unique_ptr<zv::BottomMenuScenario> scenario;
    std::vector<std::string> requested;
};

// Each rule from two starts: everything shown and enabled, and everything
// hidden and disabled, so that "left alone" differs from both actions.
class BottomMenuRulesTest : public BottomMenuScenarioFixture,
                            public testing::WithParamInterface<std::tuple<RuleCase, bool>> {};

// Traced for SignUpScreenState to SignUp2ScreenState from the shown start: the selection stays 3,
// the menu stays at 0, buttons 0, 1 and 4 end disabled, and the header is still shown because it
// started so.
TEST_P(BottomMenuRulesTest, AtTheNextTick) {
    const RuleCase& c = std::get<0>(GetParam());
    const bool shownStart = std::get<1>(GetParam());
    start(c.withoutPowerups);
    menuCtrl().setButtonSelected(kKept);
    if (!shownStart) {
        menuCtrl().setEnabled(false);
        menuCtrl().hide();
        header().hide();
        advance(0.6);
    }
    // A Keep expectation is only meaningful if the start was really reached, so a wrong start ends
    // the test here.
    ASSERT_EQ(menuShown(), shownStart);
    ASSERT_EQ(header().isShown(), shownStart);

    begun(c.from, c.to);
    EXPECT_EQ(menuCtrl().getSelectedIndex(), kKept) << "nothing before the next tick";
    step();
    EXPECT_EQ(menuCtrl().getSelectedIndex(), c.selected);
    EXPECT_EQ(menu()->getSelectedIndex(), c.selected) << "the pressed look";
    // The selection changes at the tick itself, but position is compared only after the slide has
    // had time to end.
    advance(0.6);

    const bool menuExpected = c.menu == Slide::Show || (c.menu == Slide::Keep && shownStart);
    const bool enabledExpected = c.enabled == Switch::On || (c.enabled == Switch::Keep && shownStart);
    EXPECT_EQ(menuShown(), menuExpected);
    EXPECT_EQ(menu()->getPosition().y, menuExpected ? 0.0f : -180.0f);
    EXPECT_EQ(enabled(0), enabledExpected);
    EXPECT_EQ(enabled(4), enabledExpected);
    // No row hides the header, so it is expected shown if it started shown or a rule shows it.
    EXPECT_EQ(header().isShown(), c.headerShown || shownStart);
    // Button 1 is checked apart from 0 and 4 because the power-up rule can switch it off while the
    // rest of the menu stays enabled.
    EXPECT_EQ(enabled(1), enabledExpected && !c.powerUpDisabled);
    EXPECT_EQ(shows(menu()->getIcon(1), "hs-menu-icon-powerups-inactive.png"), c.powerUpDisabled);
}

INSTANTIATE_TEST_SUITE_P(Rules, BottomMenuRulesTest, testing::Combine(testing::ValuesIn(kRules), testing::Bool()));

class BottomMenuScenarioTest : public BottomMenuScenarioFixture {};

TEST_F(BottomMenuScenarioTest, EachButtonLogsItsEventAndAsksForItsScreen) {
    start(false);
    for (int index = 0; index < 5; ++index) {
        click(index);
        // The menu disables the current screen and stores the index first.
        EXPECT_EQ(menuCtrl().getSelectedIndex(), index);
    }
    EXPECT_EQ(analytics(), (std::vector<std::string>{"zv_clicked_to_home", "zv_clicked_to_store", "zv_clicked_to_stats",
                                                     "zv_clicked_to_faq", "zv_clicked_to_settings"}));
    EXPECT_EQ(requested, (std::vector<std::string>{"HomeScreenState", "PowerUpShopScreenState", "StatScreenState",
                                                   "FAQScreenState", "SettingsScreenState"}));
}

TEST_F(BottomMenuScenarioTest, AnotherIndexDoesNothing) {
    start(false);
    // Calls the scenario directly, with values just outside the buttons 0 to 4 and one far
    // outside.
    for (int index : {-1, 5, 100}) scenario->click(index);
    EXPECT_TRUE(analytics().empty());
    EXPECT_TRUE(requested.empty());
}

// The click has already selected button 2 when the rule presses it, and the second press must not
// undo the selection.
TEST_F(BottomMenuScenarioTest, StatisticsClickPressesItsButtonAgainWhenTheTransitionBegins) {
    start(false);
    click(2);
    ASSERT_EQ(requested, std::vector<std::string>{"StatScreenState"});
    begun("HomeScreenState", "StatScreenState");
    step();
    EXPECT_EQ(menuCtrl().getSelectedIndex(), 2);
    EXPECT_EQ(menu()->getSelectedIndex(), 2);
}

TEST_F(BottomMenuScenarioTest, RulesAskTheProfileAtTheTick) {
    bool without = false;
    showFooter();
    showHeader();
    scenario = std::make_unique<zv::BottomMenuScenario>([&without] { return without; });
    begun("SettingsScreenState", "HomeScreenState");
    // Changed between the event and the tick: a query made when the event arrived would have read
    // false and left button 1 enabled.
    without = true;
    step();
    EXPECT_FALSE(enabled(1));
}

TEST_F(BottomMenuScenarioTest, WithoutAProfileQueryThePlayerHasPowerUps) {
    showFooter();
    showHeader();
    // With no query to call, the home rule still presses button 0 and must leave button 1 enabled.
    scenario = std::make_unique<zv::BottomMenuScenario>();
    begun("SettingsScreenState", "HomeScreenState");
    step();
    EXPECT_EQ(menuCtrl().getSelectedIndex(), 0);
    EXPECT_TRUE(enabled(1));
}

TEST_F(BottomMenuScenarioTest, GoneScenarioNeitherClicksNorRuns) {
    start(true);
    begun("SettingsScreenState", "HomeScreenState");
    // Destroyed while a rule is pending. Had that rule run, button 0 would be selected and, with
    // start(true), button 1 disabled.
    scenario.reset();
    step();
    EXPECT_EQ(menuCtrl().getSelectedIndex(), -1);
    EXPECT_TRUE(enabled(1));
    click(2);
    EXPECT_TRUE(analytics().empty());
    EXPECT_TRUE(requested.empty());
}

TEST_F(BottomMenuScenarioTest, NoAnalyticsForATestServerButTheTransitionStill) {
    start(false);
    // Cleared after the scenario was built, so the flag has to be read at the click. It is put
    // back because Config is a shared instance.
    zv::Config::getInstance()->isDefaultServer = false;
    click(4);
    zv::Config::getInstance()->isDefaultServer = true;
    EXPECT_TRUE(analytics().empty());
    EXPECT_EQ(requested, std::vector<std::string>{"SettingsScreenState"});
}

}  // namespace
