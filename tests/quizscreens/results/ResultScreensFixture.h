#pragma once

#include "QuizScreensFixture.h"

#include "core/config/Config.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/framework/ScreenView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <set>
#include <string>

namespace quizscreens_test {

// A screen's widgets built and added to the running scene as the screen
// framework does it, the controller bound to them; the background scale
// the launch copies for this size.
class ResultScreensFixture : public QuizScreensFixture {
protected:
    ResultScreensFixture() { zv::Config::getInstance()->backgroundScale = engine::Vec2(1, 1); }
    ~ResultScreensFixture() override { zv::Config::getInstance()->backgroundScale = engine::Vec2(); }

    void addScreen(zv::ScreenView& view, zv::ScreenCtrl& ctrl) {
        view.initWidgets();
        view.setPositions();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node, node->getLocalZOrder());
        ctrl.init(&view);
    }
    // The picture written, and whether it holds more than one colour (on
    // a grid of 40-pixel steps).
    bool screenshotWithContent(const std::string& name) {
        if (screenshot(name).empty()) return false;
        std::set<std::string> colours;
        for (int y = 0; y < 1920; y += 40)
            for (int x = 0; x < 1080; x += 40) {
                const engine::Color4B c = pixel(x, y);
                colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
            }
        return colours.size() > 1;
    }
    void removeScreen(zv::ScreenView& view, zv::ScreenCtrl& ctrl) {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) {
            node->stopAllActions();
            if (node->getParent()) node->getParent()->removeChild(node, true);
        }
        view.getScreenWidgets().clear();
        ctrl.deinit();
    }
};

}  // namespace quizscreens_test
