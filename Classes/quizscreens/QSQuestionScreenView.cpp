#include "quizscreens/QSQuestionScreenView.h"

#include "engine/app/Director.h"
#include "quizscreens/PlayersPanel.h"
#include "ui/Hourglass.h"

namespace zv {

std::string QSQuestionScreenView::getId() const { return "QSQuestionScreen"; }

void QSQuestionScreenView::initWidgets() {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    playersPanel = PlayersPanel::create();
    if (!playersPanel) return;
    playersPanel->getTimer()->setDuration(12000);
    playersPanel->setSize(engine::Size(0.94f * visible.width, 0.11f * visible.height));
    const engine::Vec2 position(0.03f * visible.width, 0);
    playersPanel->setPosition(position);
    getScreenWidgets().addNode(playersPanel);
    getScreenWidgets().addPosition(position);
    getScreenWidgets().addScale(playersPanel->getScale());
}


// Nothing of this screen slides yet; the morph goes on at once.
void QSQuestionScreenView::transformFromQuestionScreenToWinLoseScreen(const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace zv
