/*
 * Checks the header's layout, its slide above the screen and the tap code that opens test mode.
 * showHeader() takes the view through an add state and a main state, after which the logo and the
 * two buttons over it are in place and can be tapped. Taps count once testModeTapsEnabled is set,
 * and the entered ones form a series that is emptied five seconds after its first tap, so the code
 * tests move the clock between taps.
 */
#include "screens/frame/HeaderCtrl.h"

#include "RootScreenFixture.h"
#include "screens/frame/HeaderView.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using screens_testing::RootScreenFixture;
using zv::HeaderCtrl;

// The largest device's logo is 700 x 260; the background fits the display
// exactly, so the header's scale is 1.
class HeaderTest : public RootScreenFixture {
protected:
    HeaderCtrl& header() { return root->getCtrls().headerCtrl; }
    zv::HeaderView& view() { return root->getViews().headerView; }
    bool testModeOpen() { return root->getCtrls().testModeScreenCtrl.isShown(); }

    // The header built and in its main place, as the first transition leaves it.
    void showHeader() {
        zv::ScreenStateAdd add(&view(), &header());
        // The add state is given the root screen before set(), since that is where the header
        // goes; the main state can follow only once the header is there.
        add.setScreen(root);
        add.set();
        zv::ScreenStateMain main(&view(), &header());
        main.set();
    }
    void tapButton(int button) {
        // 1 means the left button and any other number the right one.
        tap((button == 1 ? view().getLeftButton() : view().getRightButton())->getPosition());
        step();
    }
    void enterCode() {
        for (int button : HeaderCtrl::testModeTapCodeSetting()) tapButton(button);
    }
};

TEST_F(HeaderTest, LogoTouchesTheTopAndTheButtonsCoverItsHalves) {
    showHeader();
    const std::vector<engine::Node*>& nodes = view().getScreenWidgets().getNodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], view().getLogo());
    // The logo is 260 high, so its centre lies 130 under the top edge: 1920 - 130 = 1790. Each
    // button is half of 700 wide, which puts the centres 175 either side of 540, at 365 and 715.
    EXPECT_EQ(view().getLogo()->getPosition(), engine::Vec2(540, 1790));
    EXPECT_EQ(view().getLeftButton()->getPosition(), engine::Vec2(365, 1790));
    EXPECT_EQ(view().getRightButton()->getPosition(), engine::Vec2(715, 1790));
    EXPECT_EQ(view().getLeftButton()->getContentSize(), engine::Size(350, 260));
    EXPECT_EQ(view().getLogo()->getLocalZOrder(), 1);
    EXPECT_TRUE(view().getScreenWidgets().getScales().empty());
    EXPECT_TRUE(view().isInMainPosition());
    EXPECT_TRUE(header().isShown());
}

TEST_F(HeaderTest, HideSlidesUpByItsOwnHeightAndShowBringsItBack) {
    showHeader();
    header().hide();
    // isShown() changes when the slide ends, not when hide() is called.
    EXPECT_TRUE(header().isShown()) << "sliding";
    advance(0.6);
    EXPECT_FALSE(header().isShown());
    EXPECT_FLOAT_EQ(view().getLogo()->getPosition().y, 1790 + 260);
    header().hide();  // already there: nothing moves
    EXPECT_EQ(view().getLogo()->getNumberOfRunningActions(), 0u);

    header().show();
    advance(0.6);
    EXPECT_TRUE(header().isShown());
    header().show();
    EXPECT_EQ(view().getLogo()->getNumberOfRunningActions(), 0u);
}

TEST_F(HeaderTest, CreateBuildsTheHeaderInItsHiddenPlace) {
    header().create();
    ASSERT_TRUE(view().isInited());
    EXPECT_TRUE(onScreen(view().getLogo()));
    EXPECT_FALSE(header().isShown());
    EXPECT_FLOAT_EQ(view().getLogo()->getPosition().y, 1790 + 260);
}

TEST_F(HeaderTest, TheCodeWithinFiveSecondsOpensTestModeAtTheSixthTap) {
    showHeader();
    header().testModeTapsEnabled = true;
    const std::vector<int32_t>& code = HeaderCtrl::testModeTapCodeSetting();
    ASSERT_EQ(code.size(), 6u);
    // The sixth tap comes a little over 5 x 0.7 = 3.5 s after the first, inside the five seconds.
    for (size_t i = 0; i < code.size(); ++i) {
        EXPECT_FALSE(testModeOpen()) << "before tap " << i + 1;
        tapButton(code[i]);
        advance(0.7);
    }
    EXPECT_TRUE(testModeOpen());

    root->getCtrls().testModeScreenCtrl.hide();
    // The first tap was little more than 4.2 s ago, so this one still falls within the same five
    // seconds.
    tapButton(1);  // a seventh tap
    EXPECT_FALSE(testModeOpen());
}

TEST_F(HeaderTest, AWrongFirstTapSpoilsTheSeries) {
    showHeader();
    header().testModeTapsEnabled = true;
    // The last six of the seven taps match the code, but the series is compared from its first
    // tap.
    tapButton(HeaderCtrl::testModeTapCodeSetting().front() == 1 ? 2 : 1);
    enterCode();
    EXPECT_FALSE(testModeOpen());
    EXPECT_EQ(header().getEnteredTaps().size(), 7u);

    advance(5.0);  // the series ends five seconds after its first tap
    EXPECT_TRUE(header().getEnteredTaps().empty());
    enterCode();
    EXPECT_TRUE(testModeOpen());
}

TEST_F(HeaderTest, TapsSpreadOverMoreThanFiveSecondsDoNotOpen) {
    showHeader();
    header().testModeTapsEnabled = true;
    const std::vector<int32_t>& code = HeaderCtrl::testModeTapCodeSetting();
    for (size_t i = 0; i < code.size(); ++i) {
        tapButton(code[i]);
        // The fifth tap falls at about 4.4 s, the series is emptied at 5 s, and the sixth, at
        // about 5.5 s, begins a new one.
        advance(1.1);
    }
    EXPECT_FALSE(testModeOpen());
}

TEST_F(HeaderTest, TapsBeforeTheStartUpHasEndedAreIgnored) {
    showHeader();
    // testModeTapsEnabled is left unset here, so the taps are not stored and do not start the
    // timer.
    enterCode();
    EXPECT_FALSE(testModeOpen());
    EXPECT_TRUE(header().getEnteredTaps().empty());
    EXPECT_FALSE(root->isScheduled(HeaderCtrl::kTestModeTimer));
}

// A scale of one half, as on a display half the background's size.
class HeaderHalfScaleTest : public HeaderTest {
protected:
    void SetUp() override {
        HeaderTest::SetUp();
        // Set after the base SetUp() and before showHeader(), since the widgets are scaled when
        // they are built.
        zv::Config::getInstance()->backgroundScale = engine::Vec2(0.5f, 0.5f);
    }
};

TEST_F(HeaderHalfScaleTest, PositionsFollowTheScaledLogo) {
    showHeader();
    EXPECT_EQ(view().getLogo()->getScale(), 0.5f);
    // The scaled logo is 260 x 0.5 = 130 high, and half of that is 65. A button's centre is 350 x
    // 0.5 / 2 = 87.5 from the logo's.
    EXPECT_EQ(view().getLogo()->getPosition(), engine::Vec2(540, 1920 - 65));
    EXPECT_EQ(view().getLeftButton()->getPosition(), engine::Vec2(540 - 87.5f, 1855));
    EXPECT_EQ(view().getRightButton()->getPosition(), engine::Vec2(540 + 87.5f, 1855));
}

}  // namespace
