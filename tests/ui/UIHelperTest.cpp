/*
 * Checks the layout metrics that UIHelper measures from the visible size and the device's
 * pictures, against numbers worked out by hand. The fixtures set the visible size and the device
 * type first, because a UIHelper built in a test body holds its scales, sizes and layout lines as
 * soon as it is constructed. Some tests use a 1080 x 1920 screen and one a screen of other
 * proportions, while the parameterised test compares the shared instance with a freshly built one.
 */
#include "ui/UIHelper.h"

#include "screens/ScreensFixture.h"
#include "core/config/Config.h"

#include "engine/text/Label.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fonts of the largest device type; its background is 1080 x 1920, the
// standard button 620 x 150, the avatar border 330 x 380, the header logo
// 700 x 260 and a bottom-menu button 216 x 180.
class UIHelperTest : public screens_testing::ScreensFixture {
protected:
    explicit UIHelperTest(const engine::Size& visible = engine::Size(1080, 1920)) : ScreensFixture(visible) {
        zv::Config::getInstance()->setDeviceType("iphone6plus");
    }
};

TEST_F(UIHelperTest, OnTheBackgroundsOwnSizeEverythingIsAtScaleOne) {
    const UIHelper ui;
    EXPECT_EQ(ui.scaleX, 1.0f);
    EXPECT_EQ(ui.scaleY, 1.0f);
    EXPECT_EQ(ui.visibleSize, engine::Vec2(1080, 1920));
    EXPECT_EQ(ui.halfVisibleSize, engine::Vec2(540, 960));
    EXPECT_FLOAT_EQ(ui.buttonHeight, 150);
    EXPECT_FLOAT_EQ(ui.buttonWidth, 620);
    EXPECT_FLOAT_EQ(ui.bottomMenuHeight, 180);
    EXPECT_FLOAT_EQ(ui.headerBottomY, 1660);

    ASSERT_EQ(ui.layoutLines.size(), 6u);
    EXPECT_FLOAT_EQ(ui.layoutLines[0], 1920 * 0.65f + 380 * 1.25f * 0.96f * 0.5f - 150 * 0.25f);
    EXPECT_FLOAT_EQ(ui.layoutLines[1], 1248);
    EXPECT_FLOAT_EQ(ui.layoutLines[2], 768 + 180) << "0.4 H + 1.2 button heights";
    EXPECT_FLOAT_EQ(ui.layoutLines[3], 768);
    EXPECT_FLOAT_EQ(ui.layoutLines[4], 768 - 195);
    EXPECT_FLOAT_EQ(ui.layoutLines[5], 180 + 0.7f * (573 - 75 - 180));
}

TEST_F(UIHelperTest, LabelScaleFitsAQuarterOfTheBorderToALabelLine) {
    const UIHelper ui;
    engine::Label* space = engine::Label::create();
    zv::Config::getInstance()->fonts.panelFont.configureLabel(space);
    space->setString(" ");
    const float lineHeight = space->getContentSize().height;
    ASSERT_GT(lineHeight, 0);
    // The target is 380 * 0.25 * 0.96 = 91.2, which the scaled line must fill together with a
    // fifth of its height as spacing.
    EXPECT_FLOAT_EQ(ui.labelScale * lineHeight * 1.2f, 380 * 0.25f * 0.96f);
}

TEST_F(UIHelperTest, GridLabelsNameTheSixHeights) {
    const UIHelper ui;
    engine::Layer* layer = engine::Layer::create();
    ui.drawGrid(*layer);
    ASSERT_EQ(layer->getChildrenCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        auto* label = dynamic_cast<engine::Label*>(layer->getChildren()[i]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(i));
        // 972 is nine tenths of the 1080 width.
        EXPECT_EQ(label->getPosition(), engine::Vec2(972, ui.layoutLines[i]));
    }
}

class UIHelperHalfSizeTest : public UIHelperTest {
protected:
    UIHelperHalfSizeTest() : UIHelperTest(engine::Size(540, 1200)) {}
};

TEST_F(UIHelperHalfSizeTest, ScalesFollowEachAxisAndTwoLinesAreFixedFractions) {
    const UIHelper ui;
    // 540 / 1080 and 1200 / 1920. The button, menu and header sizes follow scaleX alone: a button
    // is 150 * 0.5 = 75 high, not 150 * 0.625 = 93.75.
    EXPECT_FLOAT_EQ(ui.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(ui.scaleY, 0.625f);
    EXPECT_FLOAT_EQ(ui.buttonHeight, 75);
    EXPECT_FLOAT_EQ(ui.buttonWidth, 310);
    EXPECT_FLOAT_EQ(ui.bottomMenuHeight, 90);
    EXPECT_FLOAT_EQ(ui.headerBottomY, 1200 - 130);
    EXPECT_FLOAT_EQ(ui.layoutLines[1], 1200 * 0.65f);
    EXPECT_FLOAT_EQ(ui.layoutLines[3], 1200 * 0.4f);
}

TEST_F(UIHelperTest, MissingPicturesGiveFiniteMetricsAndLogLines) {
    // With only this path the background is not found, and the scale must fall back to 1 while
    // sizes taken from pictures become 0.
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    const UIHelper ui;
    EXPECT_EQ(ui.scaleX, 1.0f);
    EXPECT_EQ(ui.buttonHeight, 0);
    EXPECT_EQ(ui.bottomMenuHeight, 0);
    EXPECT_EQ(ui.layoutLines.size(), 6u);
    EXPECT_TRUE(log().contains("UIHelper: picture bg-common.jpg not found"));
}

// The metrics every view reads are those of the test that reads them,
// whichever test of the process used them first: each size below is its own
// test, all in one process.
class UIHelperSharedTest : public screens_testing::ScreensFixture, public testing::WithParamInterface<engine::Size> {
protected:
    UIHelperSharedTest() : ScreensFixture(GetParam()) { zv::Config::getInstance()->setDeviceType("iphone6plus"); }
};

TEST_P(UIHelperSharedTest, TheSharedMetricsAreMeasuredInEachTestsOwnState) {
    const UIHelper fresh;
    const UIHelper* shared = UIHelper::getInstance();
    // An instance kept from a test with another visible size would already differ here.
    EXPECT_EQ(shared->visibleSize, fresh.visibleSize);
    EXPECT_FLOAT_EQ(shared->scaleX, fresh.scaleX);
    EXPECT_FLOAT_EQ(shared->scaleY, fresh.scaleY);
    EXPECT_FLOAT_EQ(shared->labelScale, fresh.labelScale);
    EXPECT_FLOAT_EQ(shared->buttonHeight, fresh.buttonHeight);
    EXPECT_FLOAT_EQ(shared->headerBottomY, fresh.headerBottomY);
    EXPECT_EQ(shared->layoutLines, fresh.layoutLines);
}

INSTANTIATE_TEST_SUITE_P(VisibleSizes, UIHelperSharedTest,
                         testing::Values(engine::Size(1080, 1920), engine::Size(1600, 1200), engine::Size(540, 960)));

}  // namespace
