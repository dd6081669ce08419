/*
 * Touches the category screen at computed world points and checks slider values, fold states and
 * the preferences file. Every test starts from the set-up, which opens the screen, waits for the
 * server's preferences and gives the list a moment to build before counting rows. The helpers look
 * rows and sliders up again on each call, so nothing is held across a gesture. Simulated time must
 * be advanced by hand for a fold to move.
 */
#include "../MenuScreensFixture.h"

#include "core/config/Files.h"
#include "menus/CategoryScreenScenario.h"
#include "menus/CategoryScreenView.h"
#include "menus/category/CategoryTouch.h"
#include "menus/category/CategoryWidget.h"
#include "menus/category/SubcategoryWidget.h"
#include "ui/scroll/ScrollView.h"

#include "engine/ui/PanelButton.h"
#include "engine/ui/Slider.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zv::CategoryWidget;
using zv::SubcategoryWidget;

// The widgets of the category screen, filled from the fake server's default
// set and touched where a player touches them.
class CategoryWidgetTest : public menus_test::MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        ASSERT_TRUE(go("CategoryScreenState"));
        ASSERT_TRUE(answered("Game.getCategoriesPreferences", 1));
        advance(0.2);
        ASSERT_EQ(view().getCategories().size(), 4u);
    }
    zv::CategoryScreenView& view() { return root->getViews().categoryScreenView; }
    std::string file() const {
        return zv::Files::getInstance()->readStringFromFile(zv::CategoryScreenScenario::kFileName);
    }
    CategoryWidget* row(size_t i) { return view().getCategories().at(i); }
    SubcategoryWidget* slider(size_t r, size_t s) { return row(r)->getSubcategories().at(s); }
    engine::Vec2 foldButton(size_t r) { return centreOf(row(r)->getFoldButton()); }
    // The fraction runs along the whole widget, not along the slider inside it, so 0.6 here is not
    // a preference of 0.6. The height comes from the slider's own centre, because the track need
    // not lie at half the widget's height.
    engine::Vec2 onTrack(SubcategoryWidget* widget, float fx) {
        return engine::Vec2(pointOf(widget, fx, 0.5f).x, centreOf(widget->getSlider()).y);
    }
    // The ball's position is in the slider's space, so the slider itself has to do the conversion.
    engine::Vec2 ball(SubcategoryWidget* widget) {
        return widget->getSlider()->convertToWorldSpace(widget->getSlider()->getSlidBallRenderer()->getPosition());
    }
    // The button toggles, so the row must be closed on entry. The 0.6 s wait outlasts the
    // half-second fold. A failed ASSERT here leaves only this helper, and the calling test goes
    // on.
    void unfold(size_t r) {
        tap(foldButton(r));
        advance(0.6);
        ASSERT_TRUE(row(r)->isExpanded());
    }
};

TEST_F(CategoryWidgetTest, PreferencesSnapToFiveStepsAndOutOfRangeValuesAreClampedWithALog) {
    SubcategoryWidget* widget = slider(0, 0);
    const struct {
        float given;
        // Pairs lie close to the step borders: 0.63 gives 75 and 0.88 gives 100. The lowest border
        // sits between 0.13 and 0.14, so 0.13 stays at 0 although 13 percent is already nearer to
        // 25.
        int percent;
    } cases[] = {{-0.2f, 0}, {0, 0}, {0.13f, 0}, {0.14f, 25}, {0.5f, 50}, {0.63f, 75}, {0.88f, 100}, {1.3f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        widget->setPreference(c.given);
        EXPECT_EQ(widget->getSlider()->getPercent(), c.percent);
    }
    // The logged number is the value as given, before clamping, printed with six decimals.
    EXPECT_TRUE(log().contains("SubcategoryWidget::setPreference: preference < 0.0f: -0.200000"));
    EXPECT_TRUE(log().contains("SubcategoryWidget::setPreference: preference > 1.0f: 1.300000"));
}

TEST_F(CategoryWidgetTest, GesturesReachASliderAFoldButtonOrTheList) {
    struct Case {
        const char* name;
        std::function<void()> gesture;
        float space;      // Science / Space afterwards
        bool stored;      // a file was written
        bool scienceOpen;
    };
    const std::vector<Case> cases = {
        {"a tap on a track jumps the slider", [&] { tap(onTrack(slider(0, 0), 0.97f)); }, 1.0f, true, true},
        {"a drag from the ball moves it step by step",
         [&] {
             // The ball's place is read before the touch begins, while the slider still stands at
             // the 0.5 set by the loop.
             const engine::Vec2 start = ball(slider(0, 0));
             touchBegan(start);
             // At 0.6 of the width the slider keeps its 0.5 step; at 0.75 it has gone on to the
             // next one. The value changes during the move, before the finger lifts.
             touchMoved(onTrack(slider(0, 0), 0.6f));
             EXPECT_FLOAT_EQ(slider(0, 0)->getPreference(), 0.5f);
             touchMoved(onTrack(slider(0, 0), 0.75f));
             EXPECT_FLOAT_EQ(slider(0, 0)->getPreference(), 0.75f);
             touchEnded(onTrack(slider(0, 0), 0.75f));
         },
         0.75f, true, true},
        {"a move of 5 turns the tap into a scroll",
         [&] {
             // The distance is summed along the path: 3 up and 2 back make 5, though the finger
             // ends only 1 from its start. Comparing start and end alone would take this for a
             // tap.
             const engine::Vec2 at = onTrack(slider(0, 0), 0.97f);
             touchBegan(at);
             touchMoved(at + engine::Vec2(0, 3));
             touchMoved(at + engine::Vec2(0, 1));
             touchEnded(at + engine::Vec2(0, 1));
         },
         0.5f, false, true},
        {"a touch while the list glides scrolls",
         [&] {
             view().getScrollView()->setScrollDistance(engine::Vec2(0, 4));
             tap(onTrack(slider(0, 0), 0.97f));
             // Stops the glide again, or the next case would begin with a moving list.
             view().getScrollView()->setScrollDistance(engine::Vec2());
         },
         0.5f, false, true},
        {"a tap on a locked row does nothing",
         [&] {
             // Waiting a full fold time shows that the row stays shut, not merely that it has yet
             // to open.
             tap(foldButton(2));
             advance(0.6);
             EXPECT_FALSE(row(2)->isExpanded());
             EXPECT_FALSE(row(2)->isAnimating());
         },
         0.5f, false, true},
        {"a long press on a fold button opens and closes",
         [&] {
             // The row is open at the start. It is closed after 0.6 s of holding, and the release
             // opens it again, so the case ends as it began.
             touchBegan(foldButton(0));
             advance(0.6);
             EXPECT_FALSE(row(0)->isExpanded());
             touchEnded(foldButton(0));
             advance(0.6);
         },
         0.5f, false, true},
        {"a quick second tap during the fold is ignored",
         [&] {
             tap(foldButton(0));
             // 0.2 s is inside the half-second fold. If the second tap counted, the row would not
             // end closed.
             advance(0.2);
             tap(foldButton(0));
             advance(0.6);
         },
         0.5f, false, false},
    };
    unfold(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 0.5, an empty file and an open row 0. Without emptying the file, a
        // write from an earlier case would pass for one of this case's own.
        slider(0, 0)->setPreference(0.5f);
        zv::Files::getInstance()->writeStringToFile("", zv::CategoryScreenScenario::kFileName);
        if (!row(0)->isExpanded()) unfold(0);
        c.gesture();
        EXPECT_FLOAT_EQ(slider(0, 0)->getPreference(), c.space);
        EXPECT_EQ(!file().empty(), c.stored);
        if (c.stored) {
            EXPECT_NE(file().find(R"("name":"Science")"), std::string::npos);
        }
        EXPECT_EQ(row(0)->isExpanded(), c.scienceOpen);
    }
}

TEST_F(CategoryWidgetTest, AFoldOpensLinearlyInHalfASecondAndPushesOnlyTheLaterRowsDown) {
    const float height = row(1)->getFoldSize();
    ASSERT_GT(height, 0);
    std::vector<float> before;
    for (CategoryWidget* r : view().getCategories()) before.push_back(r->convertToWorldSpace(engine::Vec2()).y);
    tap(foldButton(1));
    advance(0.25);
    // Half of the half second has passed, so a linear fold shows half its height; the 2 percent
    // leave room for the frame step.
    EXPECT_NEAR(row(1)->getShownHeight(), 0.5f * height, 0.02f * height);
    advance(0.3);
    EXPECT_FALSE(row(1)->isAnimating());
    EXPECT_FLOAT_EQ(row(1)->getShownHeight(), height);
    // The fold height is in the layer's units while the row positions are in world units, hence
    // the scale.
    const float scale = view().getCategoriesLayer()->getScaleY();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float now = row(i)->convertToWorldSpace(engine::Vec2()).y;
        // The opened row itself keeps its place, since it unfolds below its origin. Rows 2 and 3
        // lose height times scale, because y grows upwards.
        EXPECT_NEAR(now, i <= 1 ? before[i] : before[i] - height * scale, 0.5f);
    }
    EXPECT_FALSE(screenshot("category-screen-geography-open").empty());
    // Closing takes it back.
    tap(foldButton(1));
    advance(0.6);
    EXPECT_FALSE(row(1)->isExpanded());
    EXPECT_NEAR(row(3)->convertToWorldSpace(engine::Vec2()).y, before[3], 0.5f);
}

}  // namespace
