#include "menus/FAQScreenScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/log/ZVLog.h"
#include "menus/FAQScreenCtrl.h"
#include "screens/root/ScreenSet.h"

#include <string>

namespace zv {

FAQScreenScenario::FAQScreenScenario() {
    // The root screen may come after the registry: the listeners go on
    // before each visit's widgets are bound.
    on("screens.makeTransition.before", [this](const Event& event) {
        if (event.getData()["to"].getString() == kState) installListeners();
    });
}

void FAQScreenScenario::installListeners() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    FAQScreenCtrl& faq = ctrls->get<FAQScreenCtrl>();
    faq.setFeedbackListener([this](void*) {
        ZV_LOG("--- feedback listener");
        sendEvent("app.protectFromClearingOnMinimization");
        ZVAppCtrl::getInstance()->dialogs.showFeedbackDialog([this](void* result) {
            const std::string text = result ? *static_cast<std::string*>(result) : std::string();
            // The player's words reach the server, never a log.
            if (text.empty()) return;
            if (ModelsCtrl* m = models()) m->session.sendFeedback(text, Callback());
        });
    });
    faq.setCopyToClipboardListener([](void*) {
        ZV_LOG("--- copy to clipborad listener");
        ZVAppCtrl::getInstance()->dialogs.showMessageBox(kCopiedMessage, "Information");
    });
}

}  // namespace zv
