/*
 * Puts a question screen view on the running scene and takes it off again, as often as a test
 * asks. The adaptation flag is set in the constructor, before the view lays anything out.
 */
#pragma once

#include "QuizScreensFixture.h"

#include "quizscreens/QSQuestionScreenView.h"

#include "engine/scene/Scene.h"

namespace quizscreens_test {

// The view's widgets added to the running scene as the screen framework
// places them, with need-adaptation set as the test asks.
class QuestionScreenViewFixture : public quizscreens_test::QuizScreensFixture {
protected:
    explicit QuestionScreenViewFixture(const engine::Size& visible = engine::Size(1080, 1920), bool adapted = true)
        : QuizScreensFixture(visible), size(visible) {
        zv::Config::getInstance()->needAdaptation = adapted;
    }
    // Runs while the view and the engine still exist, since members and bases go after it. The
    // config is a singleton, so its flag is put back for the next test.
    ~QuestionScreenViewFixture() override {
        removeScreen();
        zv::Config::getInstance()->needAdaptation = false;
    }
    void addScreen() {
        view.initWidgets();
        view.setPositions();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node, node->getLocalZOrder());
    }
    void removeScreen() {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) {
            node->stopAllActions();
            if (node->getParent()) node->getParent()->removeChild(node, true);
        }
        // With the list emptied, a second removal finds nothing to do.
        view.getScreenWidgets().clear();
    }

    engine::Size size;
    zv::QSQuestionScreenView view;
};

}  // namespace quizscreens_test
