/*
 * Links the category list to whoever listens for its changes: init must come first, as it stores
 * the view that setCategory fills and hooks its change report.
 */
#include "menus/CategoryScreenCtrl.h"

#include "menus/CategoryScreenView.h"

namespace zv {

void CategoryScreenCtrl::init(ScreenView* screen) {
    view = dynamic_cast<CategoryScreenView*>(screen);
    if (view)
        view->setSendJsonToServerListener([this](void*) {
            if (sendJsonListener) sendJsonListener(nullptr);
        });
    ScreenCtrl::init(screen);
}

void CategoryScreenCtrl::setEnabled(bool) {}

void CategoryScreenCtrl::setCategory(const ApiObject& reply) {
    if (view) view->setCategory(reply);
}

}  // namespace zv
