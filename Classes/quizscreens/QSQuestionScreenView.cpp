#include "quizscreens/QSQuestionScreenView.h"

namespace zv {

std::string QSQuestionScreenView::getId() const { return "QSQuestionScreen"; }

void QSQuestionScreenView::initWidgets() {}


// Nothing of this screen slides yet; the morph goes on at once.
void QSQuestionScreenView::transformFromQuestionScreenToWinLoseScreen(const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace zv
