/*
 * Opens the test mode over the app's root screen and checks what its Save button stores, how its
 * controls and labels are laid out, and how it handles touches. The fixture swaps the static
 * server list for two known names and puts the old one back afterwards. A test prepares settings,
 * profile or server list first and then calls show(), because the view takes its selection and
 * labels from them at that point. Results are read from the stored settings, from Config and from
 * the children of the overlay. The parsing of a server list is tested without any screen.
 */
#include "api/AppFixture.h"

#include "core/config/ConfigFonts.h"
#include "app/launch/AppDelegate.h"
#include "menus/TestModeScreenScenario.h"
#include "menus/TestModeScreenView.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using api_test::AppFixture;
using zv::AppDelegate;

const std::vector<std::string> kKeys = {"zv.server.address", "zV.firstRun", "zV.session", "zV.session.reseted",
                                        "countHardcoreGamePlayed"};

// The test mode opened over the root screen of the app.
class TestModeScreenTest : public AppFixture {
protected:
    // The server list is static and outlives the test, so it is saved here and replaced. Index 0
    // is the default server and index 1 is second.test; the tests rely on this order.
    void SetUp() override {
        AppFixture::SetUp();
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        servers = zv::TestModeScreenView::serversSetting();
        zv::TestModeScreenView::serversSetting() = {AppDelegate::defaultServerAddress(), "second.test"};
    }
    // The screen is hidden before the base class tears down, since ctrl() reaches it through the
    // fixture's root. This also runs after a Save that has already closed the screen.
    void TearDown() override {
        ctrl().hide();
        zv::TestModeScreenView::serversSetting() = servers;
        AppFixture::TearDown();
    }
    zv::TestModeScreenCtrl& ctrl() { return root->getCtrls().testModeScreenCtrl; }
    zv::TestModeScreenView& view() { return root->getViews().testModeScreenView; }
    // Half the content size is a point in the node's own space; it is converted because tap() is
    // given world coordinates.
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // The stored settings the test mode writes, as text; absent keys left out.
    static std::map<std::string, std::string> stored() {
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        std::map<std::string, std::string> out;
        // A key written as an empty string stays in the map and differs from an absent one. This
        // is how a reset, which stores "" under zV.session, is told from no write at all.
        for (const std::string& key : kKeys)
            if (settings->hasKey(key)) out[key] = settings->getStringForKey(key);
        return out;
    }
    // More than a pixel in common: the server buttons touch, as a list does.
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        // Both axes must share more than one pixel. Buttons covering 0 to 100 and 100 to 200 share
        // 100 - 100 = 0 and pass, as do boxes that meet by a fraction through rounding.
        return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 1 &&
               std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 1;
    }
    std::vector<std::string> servers;
};

TEST_F(TestModeScreenTest, SaveWritesExactlyWhatIsTicked) {
    // The writes field is the complete expected content of the watched keys, so an extra write
    // fails as much as a missing one. The playedGames field is the counter after Save, which
    // starts at 5 in every case.
    struct Case {
        const char* name;
        int server;
        bool reset, first, tutorial, clear;
        std::map<std::string, std::string> writes;
        int playedGames;
    };
    const std::map<std::string, std::string> resetWrites = {
        {"zV.session", ""}, {"zV.session.reseted", "true"}, {"countHardcoreGamePlayed", "0"}};
    // Takes the first map by value, so the shared resetWrites stays unchanged. insert keeps the
    // existing entry when a key occurs twice, so this helper can add keys but not override them.
    auto with = [](std::map<std::string, std::string> a, const std::map<std::string, std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Choosing another server or ticking first start brings the whole session reset with it, plus
    // one key of its own. The tutorial box stores none of the watched keys and instead lowers the
    // played games from 5 to 2.
    const std::vector<Case> cases = {
        {"nothing ticked", 0, false, false, false, false, {}, 5},
        {"the other server alone also resets", 1, false, false, false, false,
         with(resetWrites, {{"zv.server.address", "second.test"}}), 5},
        {"reset", 0, true, false, false, false, resetWrites, 5},
        {"first start", 0, false, true, false, false, with(resetWrites, {{"zV.firstRun", "true"}}), 5},
        {"tutorial alone", 0, false, false, true, false, {}, 2},
        {"clear cache alone", 0, false, false, false, true, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from the same state. With no stored address the default server is
        // preselected, and the counter and the started flag hold values that a write would visibly
        // change.
        for (const std::string& key : kKeys) engine::UserDefault::getInstance()->deleteValueForKey(key);
        zv::Config::getInstance()->setCountPlayedGames(5);
        zv::Config::getInstance()->setFirstGameWasStarted(true);
        ctrl().show();
        ASSERT_TRUE(ctrl().isShown());
        EXPECT_EQ(view().selectedServer, 0);
        if (c.server != 0) view().serverGroup->setSelectedButton(c.server);
        view().resetSessionBox->setSelected(c.reset);
        view().firstStartBox->setSelected(c.first);
        view().tutorialBox->setSelected(c.tutorial);
        view().clearCacheBox->setSelected(c.clear);
        // Save is pressed by a real tap at its centre, so the touch path is tested along with the
        // handler.
        tap(centre(view().saveButton));
        EXPECT_FALSE(ctrl().isShown());
        EXPECT_EQ(stored(), c.writes);
        EXPECT_EQ(zv::Config::getInstance()->getCountPlayedGames(), c.playedGames);
        // The flag was set to true above and must turn false exactly in the cases that reset the
        // session, which are those where zV.session is among the expected writes.
        EXPECT_EQ(zv::Config::getInstance()->isFirstGameWasStarted(), c.writes.count("zV.session") == 0);
    }
}

TEST_F(TestModeScreenTest, AnUnknownStoredServerShowsTheDefaultAndIsKept) {
    engine::UserDefault::getInstance()->setStringForKey("zv.server.address", "elsewhere.test");
    ctrl().show();
    EXPECT_EQ(view().initialServer, 0);
    EXPECT_EQ(view().serverGroup->getSelectedButtonIndex(), 0);
    EXPECT_FALSE(screenshot("test-mode").empty());
    // Save is pressed without touching the selection. The selected index still equals
    // initialServer, so the unlisted address has to survive although the screen shows the default
    // server.
    tap(centre(view().saveButton));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("zv.server.address"), "elsewhere.test");
}

TEST_F(TestModeScreenTest, TheControlsLieOnScreenApartAndSavesCaptionFitsItsButton) {
    // An id as long as the server's longest.
    const std::string id = "5f3a9c2e8b1d4e7f6a0b2c3d";
    // The profile is set before show() so that the id label is built with these 24 characters, a
    // width the layout has to cope with.
    models->playerProfile.set(std::string(R"({"id": ")") + id + R"(", "nickname": "Tester"})");
    ctrl().show();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::vector<std::pair<std::string, engine::Node*>> controls = {
        {"Save", view().saveButton},           {"Reset session", view().resetSessionBox},
        {"First start", view().firstStartBox}, {"Tutorial", view().tutorialBox},
        {"Clear cache", view().clearCacheBox}, {"Crash", view().crashButton}};
    for (size_t i = 0; i < view().serverGroup->getNumberOfRadioButtons(); ++i)
        controls.emplace_back("server " + std::to_string(i), view().serverGroup->getRadioButtonByIndex(static_cast<int>(i)));
    // The id label has no accessor, so it is searched for by its exact text among the overlay's
    // children. It is added last, which lets the assertion below prove that it was found.
    for (engine::Node* child : view().overlay->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == "id = " + id)
            controls.emplace_back("id label", label);
    ASSERT_EQ(controls.back().first, "id label");
    const engine::Rect screen(0, 0, visible.width, visible.height);
    for (size_t i = 0; i < controls.size(); ++i) {
        ASSERT_NE(controls[i].second, nullptr) << controls[i].first;
        const engine::Rect box = controls[i].second->getBoundingBox();
        // Two opposite corners are enough to show that an upright rectangle lies inside the
        // screen.
        EXPECT_TRUE(screen.containsPoint(box.origin) &&
                    screen.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())))
            << controls[i].first;
        // Starting at i + 1 compares each pair once and never a control with itself. Six fixed
        // controls, two servers and the id label make 9 entries and 36 pairs.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(overlap(box, controls[j].second->getBoundingBox()))
                << controls[i].first << " and " << controls[j].first;
    }
    // A button, not the shop's tile: a fifth of the screen wide, with a pressed picture.
    engine::ui::Button* save = view().saveButton;
    EXPECT_NEAR(save->getBoundingBox().size.width, 0.2f * visible.width, 1);
    EXPECT_TRUE(save->isPressedTextureLoaded());
    // The caption must be smaller than the button in both directions, yet taller than half of it;
    // the lower bound keeps a caption from passing merely by being tiny.
    const engine::Size title = save->getTitleRenderer()->getContentSize();
    EXPECT_LT(title.width, save->getContentSize().width);
    EXPECT_LT(title.height, save->getContentSize().height);
    EXPECT_GT(title.height, 0.5f * save->getContentSize().height) << "the caption is readable";
    EXPECT_FALSE(screenshot("test-mode-with-id").empty());
}

TEST_F(TestModeScreenTest, EveryLabelStaysInsideItsControlAndALongHostNameIsShrunk) {
    // The page font is the large frames' own; the buttons keep the background's scale.
    const std::string longHost = "a-much-longer-test-server.zevolant.example";
    zv::TestModeScreenView::serversSetting() = {AppDelegate::defaultServerAddress(), longHost};
    ctrl().show();
    // Save is left out because its caption is the button's own title and not a label lying on the
    // overlay. The other five controls and the two server buttons should each have one.
    std::vector<engine::Node*> controls = {view().resetSessionBox, view().firstStartBox, view().tutorialBox,
                                           view().clearCacheBox, view().crashButton};
    for (size_t i = 0; i < view().serverGroup->getNumberOfRadioButtons(); ++i)
        controls.push_back(view().serverGroup->getRadioButtonByIndex(static_cast<int>(i)));
    int labelled = 0;
    bool shrunk = false;
    for (engine::Node* child : view().overlay->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The id label belongs to no control and is skipped.
        if (!label || label->getString().rfind("id = ", 0) == 0) continue;
        SCOPED_TRACE(label->getString());
        // A label and its control are tied together only by sharing exactly the same position.
        // Moving one without the other makes the search fail with "no control under the label".
        const auto held = std::find_if(controls.begin(), controls.end(), [label](const engine::Node* control) {
            return control && control->getPosition() == label->getPosition();
        });
        ASSERT_NE(held, controls.end()) << "no control under the label";
        ++labelled;
        const engine::Rect text = label->getBoundingBox();
        const engine::Rect box = (*held)->getBoundingBox();
        EXPECT_GE(text.getMinX(), box.getMinX());
        EXPECT_LE(text.getMaxX(), box.getMaxX());
        EXPECT_GT(text.size.height, 0.2f * box.size.height) << "still readable";
        if (label->getString() == longHost) shrunk = label->getScale() < 1;
    }
    // Counting guards against a loop that checks too little: 5 controls and 2 servers must give 7
    // labels. The shrunk flag likewise stays false if the long host name never appears.
    EXPECT_EQ(labelled, static_cast<int>(controls.size()));
    EXPECT_TRUE(shrunk);
    EXPECT_FALSE(screenshot("test-mode-long-host").empty());
}

TEST_F(TestModeScreenTest, TheLabelsUseThePageFontAndTheIdLabelItsOwn) {
    models->playerProfile.set(R"({"id": "u42", "nickname": "Tester"})");
    ctrl().show();
    const zv::ConfigFonts& fonts = zv::Config::getInstance()->fonts;
    // The font is pinned to known values first, so the comparisons below cannot succeed by
    // matching one unset style with another.
    ASSERT_EQ(fonts.answerFont.fontPath, "OpenSans-Semibold.ttf");
    ASSERT_GT(fonts.answerFont.fontSize, 0);
    std::vector<std::string> pageTexts;
    for (engine::Node* child : view().overlay->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (!label) continue;
        const zv::FontConfigTTF& style = label->getString() == "id = u42" ? fonts.startScreenFont : fonts.answerFont;
        // Both names refer to members of the same fonts object, so equal addresses mean that the
        // page font was chosen for this label.
        if (&style == &fonts.answerFont) pageTexts.push_back(label->getString());
        SCOPED_TRACE(label->getString());
        EXPECT_EQ(label->getTTFConfig().fontFilePath, style.fontPath);
        EXPECT_EQ(label->getTTFConfig().fontSize, static_cast<float>(style.fontSize));
        EXPECT_EQ(label->getTextColor(), style.textColor);
        EXPECT_TRUE(label->isShadowEnabled());
        EXPECT_EQ(label->getShadowColor(), style.shadowColor);
        EXPECT_EQ(label->getShadowOffset(), style.shadowOffset);
    }
    // The order of the overlay's children does not matter here, so both lists are sorted.
    // Comparing whole vectors also catches a label that is missing, doubled or unexpected.
    std::sort(pageTexts.begin(), pageTexts.end());
    std::vector<std::string> expected = {"Clear cache", "Crash", "First start", "Reset session", "Tutorial",
                                         AppDelegate::defaultServerAddress(), "second.test"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pageTexts, expected);
}

TEST(TestModeServersTest, AHostsListNeedsTwoNamesAndLosesItsBlanks) {
    struct Case {
        std::string list;
        std::vector<std::string> servers;
    };
    // Names are trimmed and empty ones dropped before they are counted. "a.test, ," leaves one
    // name and so gives an empty list, while "a.test,,b.test," still leaves two and is accepted. A
    // port stays part of its name.
    const std::vector<Case> cases = {
        {"a.test,b.test", {"a.test", "b.test"}},
        {" 127.0.0.1:4431 ,\t127.0.0.1:4432 ", {"127.0.0.1:4431", "127.0.0.1:4432"}},
        {"a.test,,b.test,", {"a.test", "b.test"}},
        {"a.test,b.test,c.test", {"a.test", "b.test", "c.test"}},
        {"a.test", {}},
        {"a.test, ,", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::TestModeScreenView::serversFrom(c.list), c.servers) << c.list;
}

TEST_F(TestModeScreenTest, TheOverlayTakesEveryTouchAndCrashReachesTheReporter) {
    int under = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&under](engine::Touch*, engine::Event*) {
        ++under;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // The first tap proves that the listener hears this point at all. Without it, the unchanged
    // count after show() would say nothing about the overlay.
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(under, 1);
    ctrl().show();
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(under, 1);
    // Earlier calls are dropped so that the count of 1 can come only from the tap on the crash
    // button.
    java.clearCalls();
    tap(centre(view().crashButton));
    EXPECT_EQ(java.count("crashliticCrash"), 1u);
    EXPECT_TRUE(ctrl().isShown());
    // The listener's callback refers to the local counter, so it has to be removed before the test
    // returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
