#pragma once

#include "QuizScreensFixture.h"

#include "screens/framework/ScreenView.h"

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace quizscreens_test {

// A view's widgets built and added to the running scene over the common
// background, as the add state leaves them; taken away again at the end.
class ViewOnSceneFixture : public QuizScreensFixture {
protected:
    // Before the test's own members (the view among them) go.
    void TearDown() override { removeView(); }

    void addView(zv::ScreenView& screen) {
        view = &screen;
        if (engine::Sprite* background = engine::Sprite::create("bg-common.jpg")) {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            background->setPosition(0.5f * visible.width, 0.5f * visible.height);
            scene()->addChild(background, -10);
        }
        screen.initWidgets();
        for (engine::Node* node : screen.getScreenWidgets().getNodes()) scene()->addChild(node, node->getLocalZOrder());
    }
    // The widgets leave the scene with their actions stopped, as the remove
    // state takes them.
    void removeView() {
        if (!view) return;
        for (engine::Node* node : view->getScreenWidgets().getNodes()) {
            node->stopAllActions();
            if (node->getParent()) node->getParent()->removeChild(node, true);
        }
        view->getScreenWidgets().clear();
        view = nullptr;
    }
    // The centre of a node's box on the screen.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(0.5f * size.width, 0.5f * size.height));
    }

    zv::ScreenView* view = nullptr;
};

}  // namespace quizscreens_test
