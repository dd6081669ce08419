#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using testing_support::EngineFixture;

// A widget whose picture size is set by the test, as a rich text's
// follows its layout.
class GrowingWidget : public engine::ui::Widget {
public:
    ENGINE_CREATE_FUNC(GrowingWidget)

    void grow(const Size& size) {
        pending = size;
        markRenderersDirty();
    }
    Size getVirtualRendererSize() const override { return picture; }
    void ignoreContentAdaptWithSize(bool ignore) override {
        ++ignoreCalls;
        Widget::ignoreContentAdaptWithSize(ignore);
    }

    int initCalls = 0;
    int adaptCalls = 0;
    int ignoreCalls = 0;
    Size pending;
    Size picture;

protected:
    void initRenderer() override { ++initCalls; }
    void adaptRenderers() override {
        ++adaptCalls;
        picture = pending;  // the layout is built here
    }
};

TEST(WidgetInitTest, InitMakesThePartsOnceThroughTheVirtualHook) {
    testing_support::EngineHarness engine;
    GrowingWidget* widget = GrowingWidget::create();
    EXPECT_EQ(widget->initCalls, 1);
    EXPECT_EQ(widget->ignoreCalls, 1);  // init reaches the override too
    EXPECT_EQ(widget->adaptCalls, 0);   // not before it is drawn
}

TEST(WidgetAdaptTest, PartsAdaptBeforeTheDrawAfterAChangeAndTheSizeFollowsWhileAdapting) {
    testing_support::EngineHarness engine;
    GrowingWidget* widget = GrowingWidget::create();
    engine.scene()->addChild(widget);
    widget->grow(Size(120, 30));
    engine.step();
    EXPECT_EQ(widget->adaptCalls, 1);
    EXPECT_EQ(widget->getContentSize(), Size(120, 30));

    engine.step();  // nothing changed
    EXPECT_EQ(widget->adaptCalls, 1);

    widget->grow(Size(200, 60));
    widget->setVisible(false);
    engine.step();  // not drawn: waits
    EXPECT_EQ(widget->adaptCalls, 1);
    widget->setVisible(true);
    engine.step();
    EXPECT_EQ(widget->adaptCalls, 2);
    EXPECT_EQ(widget->getContentSize(), Size(200, 60));

    // With a custom size the set size stays whatever the picture does.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(50, 50));
    widget->grow(Size(300, 90));
    engine.step();
    EXPECT_EQ(widget->adaptCalls, 3);
    EXPECT_EQ(widget->getContentSize(), Size(50, 50));
}

}  // namespace
