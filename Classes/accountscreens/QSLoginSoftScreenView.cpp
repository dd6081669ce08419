#include "accountscreens/QSLoginSoftScreenView.h"

namespace zv {

std::string QSLoginSoftScreenView::getId() const { return "QSLoginSoftScreen"; }

void QSLoginSoftScreenView::initWidgets() {}


// Nothing fades in yet; the morph goes on at once.
void QSLoginSoftScreenView::transformFromResultScreenToNextActionScreenLoginSoft(const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace zv
