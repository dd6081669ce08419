// The daily-limit prompt built on the frames of the device classes, with
// the pictures, fonts and layout metrics the launch picks for each frame:
// every shown widget lies inside the frame, the buttons are as wide as the
// layout gives them with their captions inside, and the widgets stand in
// their order from the heading down to the seal without overlapping.
#include "accountscreens/QSLoginHardScreenView.h"
#include "core/config/Config.h"
#include "app/launch/DeviceClass.h"
#include "app/launch/SearchPaths.h"
#include "ui/UIHelper.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateScaled.h"
#include "support/EngineFixture.h"
#include "support/RemeasuredLayout.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Frame {
    float width;
    float height;
    // 9:16, the frames the layout is drawn for: nothing there needs to give way.
    bool usual;
};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

constexpr float kSlack = 0.5f;

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

std::string describe(const engine::Rect& r) {
    return "x " + std::to_string(r.getMinX()) + ".." + std::to_string(r.getMaxX()) + " y " +
           std::to_string(r.getMinY()) + ".." + std::to_string(r.getMaxY());
}

std::string frameName(const Frame& frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
}

// The device class of the frame as the launch picks it, for one test.
class DeviceOfFrame {
public:
    explicit DeviceOfFrame(const Frame& frame)
        : savedPaths(engine::FileUtils::getInstance()->getSearchPaths()),
          savedType(zv::Config::getInstance()->getDeviceType()),
          device(zv::DeviceClass::forFrame(engine::Size(frame.width, frame.height),
                                           engine::Size(frame.width, frame.height))) {
        engine::FileUtils::getInstance()->setSearchPaths(zv::SearchPaths::forDevice(device.deviceType));
        zv::Config::getInstance()->setDeviceType(device.deviceType);
    }
    ~DeviceOfFrame() {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        if (!savedType.empty()) zv::Config::getInstance()->setDeviceType(savedType);
    }
    DeviceOfFrame(const DeviceOfFrame&) = delete;
    DeviceOfFrame& operator=(const DeviceOfFrame&) = delete;

private:
    std::vector<std::string> savedPaths;
    std::string savedType;
    zv::DeviceClass device;
};

class LoginHardScreenFitTest : public testing_support::EngineFixture, public testing::WithParamInterface<Frame> {
protected:
    LoginHardScreenFitTest()
        : EngineFixture(engine::Size(GetParam().width, GetParam().height)),
          device(GetParam()),
          metrics(std::make_unique<testing_support::RemeasuredLayout>()) {}
    ~LoginHardScreenFitTest() override {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) node->removeFromParent();
        view.getScreenWidgets().clear();
    }

    // Built and placed as the prompt's arrival leaves it: the main
    // positions and scales, the numbers and the mode.
    void arrive() {
        view.initWidgets();
        ASSERT_TRUE(view.hasWidgets());
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node);
        zv::ScreenStateMain placed(&view);
        placed.set();
        // Transitions that only move the widgets find them at their scales.
        const std::vector<engine::Node*>& nodes = view.getScreenWidgets().getNodes();
        const std::vector<float>& scales = view.getScreenWidgets().getScales();
        ASSERT_EQ(nodes.size(), scales.size());
        for (size_t i = 0; i < nodes.size(); ++i) EXPECT_FLOAT_EQ(nodes[i]->getScale(), scales[i]) << "widget " << i;
        zv::ScreenStateScaled scaled(&view);
        scaled.set();
        view.setHours(24);
        view.setMaxQuizzes(10);
        view.setMode(1);
        view.getSealSprite()->setPosition(view.getSealShownPosition());
        view.getSealSprite()->setOpacity(255);
        step();
    }

    DeviceOfFrame device;
    std::unique_ptr<testing_support::RemeasuredLayout> metrics;
    zv::QSLoginHardScreenView view;
};

TEST_P(LoginHardScreenFitTest, EveryWidgetFitsTheFrameInItsOrder) {
    arrive();
    const float W = GetParam().width;
    const float H = GetParam().height;
    const engine::Rect frame(0, 0, W, H);

    // Top to bottom, as the layout stacks them.
    const struct {
        const char* name;
        const engine::Node* node;
    } stack[] = {
        {"title", view.getTitleLabel()},
        {"subtitle", view.getSubtitleLabel()},
        {"Facebook button", view.getFacebookButton()->getButton()},
        {"e-mail button", view.getEmailButton()->getButton()},
        {"OR", view.getOrLabel()},
        {"allowance", view.getLimitLabel()},
        {"notify button", view.getNotifyMeButton()->getButton()},
        {"note", view.getNoteLabel()},
        {"seal", view.getSealSprite()},
    };
    for (const auto& widget : stack) {
        const engine::Rect box = worldBox(widget.node);
        EXPECT_TRUE(inside(box, frame)) << widget.name << " " << describe(box);
    }
    for (size_t i = 1; i < sizeof stack / sizeof stack[0]; ++i) {
        const engine::Rect above = worldBox(stack[i - 1].node);
        const engine::Rect below = worldBox(stack[i].node);
        EXPECT_GE(above.getMinY() + kSlack, below.getMaxY())
            << stack[i - 1].name << " " << describe(above) << " over " << stack[i].name << " " << describe(below);
    }

    // The three buttons are 0.9 W wide (narrower only where a wide frame
    // makes the stack give way), centred, their captions on them.
    for (const zv::CommonButtonWithLogo* button :
         {view.getFacebookButton(), view.getEmailButton(), view.getNotifyMeButton()}) {
        SCOPED_TRACE(button->getCaption()->getString());
        const engine::Rect box = worldBox(button->getButton());
        if (GetParam().usual) {
            EXPECT_NEAR(box.size.width, 0.9f * W, 0.01f * W);
        } else {
            EXPECT_LE(box.size.width, 0.9f * W + 1.0f);
            EXPECT_GE(box.size.width, 0.6f * W);
        }
        EXPECT_NEAR(box.getMidX(), 0.5f * W, 1.0f);
        const engine::Rect caption = worldBox(button->getCaption());
        EXPECT_TRUE(inside(caption, box)) << "caption " << describe(caption) << " button " << describe(box);
        EXPECT_TRUE(inside(worldBox(button->getLogo()), box)) << describe(worldBox(button->getLogo()));
    }
    if (GetParam().usual) {
        // The layout as drawn: the buttons at the width's scale, the allowance
        // at the subtitle's.
        for (const zv::CommonButtonWithLogo* button :
             {view.getFacebookButton(), view.getEmailButton(), view.getNotifyMeButton()})
            EXPECT_FLOAT_EQ(button->getScale(), UIHelper::getInstance()->scaleX);
        EXPECT_FLOAT_EQ(view.getLimitLabel()->getScale(), view.getSubtitleLabel()->getScale());
    }
    // The note wraps to 0.86 W; the explanation, though hidden, too.
    for (const engine::Label* text : {view.getNoteLabel(), view.getExplanationLabel()}) {
        const engine::Rect box = worldBox(text);
        EXPECT_LE(box.size.width, 0.86f * W + 1.0f) << text->getString();
        EXPECT_GE(box.getMinX(), 0.07f * W - 1.0f) << text->getString();
    }
    screenshot("login-hard-fit-" + frameName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Frames, LoginHardScreenFitTest,
                         testing::Values(Frame{360, 640, true}, Frame{720, 1280, true}, Frame{640, 1136, true},
                                         Frame{750, 1334, true}, Frame{1080, 1920, true}, Frame{480, 854, true},
                                         Frame{1080, 2340, false}, Frame{1536, 2048, false}),
                         [](const testing::TestParamInfo<Frame>& info) { return frameName(info.param); });

}  // namespace
