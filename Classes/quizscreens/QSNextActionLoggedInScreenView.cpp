#include "quizscreens/QSNextActionLoggedInScreenView.h"

namespace zv {

std::string QSNextActionLoggedInScreenView::getId() const { return "QSNextActionLoggedInScreen"; }

void QSNextActionLoggedInScreenView::initWidgets() {}


// Until the widgets have their own entrance they simply appear.
void QSNextActionLoggedInScreenView::transformFromResultScreenToNextActionScreenLoggedIn(const Callback& done) {
    setVisible(true);
    if (done) done(nullptr);
}

}  // namespace zv
