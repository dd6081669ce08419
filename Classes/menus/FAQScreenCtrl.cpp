/*
 * Relays the FAQ page's taps; init enables the controller again, and the flag and listeners are
 * read at tap time, so later changes count.
 */
#include "menus/FAQScreenCtrl.h"

#include "menus/FAQScreenView.h"

namespace zv {

void FAQScreenCtrl::init(ScreenView* screen) {
    enabled = true;
    view = dynamic_cast<FAQScreenView*>(screen);
    if (view) {
        view->setFeedbackListener([this](void*) {
            if (enabled && feedbackListener) feedbackListener(nullptr);
        });
        view->setCopyToClipboardListener([this](void*) {
            if (enabled && copyToClipboardListener) copyToClipboardListener(nullptr);
        });
    }
    ScreenCtrl::init(screen);
}

}  // namespace zv
