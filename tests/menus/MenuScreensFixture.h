#pragma once

#include "../api/AppFixture.h"

#include "core/config/Config.h"
#include "core/native/FirebaseManager.h"
#include "platform/JavaClasses.h"
#include "ui/UIHelper.h"
#include "core/flow/ZVScreens.h"
#include "screens/states/ScreenState.h"
#include "support/RemeasuredLayout.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace menus_test {

using Remeasured = testing_support::RemeasuredLayout;

// The app on the fake game server with the root screen at home, the screen
// the flows see being the root's own; analytics go through (the fake server
// counts as the default host) and are recorded.
class MenuScreensFixture : public api_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The font set of the largest device, as the launch picks it.
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        metrics = std::make_unique<Remeasured>();
        // A view of the design size: lists clip to their bounds as on a device.
        if (withView()) {
            engine::GLView* glView = engine::GLView::createWithRect("menus", engine::Rect(0, 0, 1080, 1920));
            glView->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::SHOW_ALL);
            director().setOpenGLView(glView);
        }
        zv::ZVScreens::setInstance(nullptr);
        zv::Config::getInstance()->isDefaultServer = true;
        java.handle(platform::java::kActivityClass, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                    [this](const platform::JavaArgs& args) {
                        if (args.empty()) return platform::JavaValue();
                        std::string entry = args[0].asString();
                        if (args.size() > 1)
                            for (const auto& param : args[1].asStringMap()) entry += " " + param.first + "=" + param.second;
                        analytics.push_back(entry);
                        return platform::JavaValue();
                    });
        ASSERT_TRUE(go("HomeScreenState"));
    }
    void TearDown() override {
        zv::Config::getInstance()->isDefaultServer = false;
        AppFixture::TearDown();
        metrics.reset();
    }

    // Suites that change the visible size go without a view.
    virtual bool withView() const { return true; }

    // Moves the root screen to `state` and lets the transition end.
    bool go(const std::string& state, double seconds = 1.5) {
        if (!root->makeTransition(state)) return false;
        advance(seconds);
        return current() == state;
    }
    std::string current() const { return root->getCurrentState() ? root->getCurrentState()->getId() : ""; }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // A point at the fractions (fx, fy) of the node's box, in world space.
    static engine::Vec2 pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
    }

    std::unique_ptr<Remeasured> metrics;
    // "name key=value ...", in the order logged.
    std::vector<std::string> analytics;
};

}  // namespace menus_test
