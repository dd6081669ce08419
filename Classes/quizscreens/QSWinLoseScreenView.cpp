#include "quizscreens/QSWinLoseScreenView.h"

namespace zv {

std::string QSWinLoseScreenView::getId() const { return "QSWinLoseScreen"; }

void QSWinLoseScreenView::initWidgets() {}


// Nothing of this screen moves yet; the morphs go on at once.
void QSWinLoseScreenView::transformFromWinLoseScreenToResultScreen(const Callback& done) {
    if (done) done(nullptr);
}

void QSWinLoseScreenView::transformFromWinLoseScreenToResultWithFriendScreen(const engine::Vec2&, const engine::Vec2&,
                                                                            float, float, const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace zv
