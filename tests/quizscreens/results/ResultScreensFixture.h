#pragma once

#include "QuizScreensFixture.h"

#include "core/config/Config.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/framework/ScreenView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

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
