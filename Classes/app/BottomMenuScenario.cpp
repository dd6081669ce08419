/*
 * Carries two paths that meet only through screen transitions. A click arrives as an index, is
 * looked up in a fixed table, and becomes an analytics event followed by a transition request; it
 * never restyles the menu itself. Separately, the start of a transition delivers the two screen
 * names, which are copied and matched against the rules one main-thread step later, so the pressed
 * button follows the screen actually being opened, whoever asked for it.
 */
#include "app/BottomMenuScenario.h"

#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "app/root/AppScreenViewCtrls.h"

#include <utility>

namespace zv {
namespace {

struct MenuButton {
    const char* event;
    const char* state;
};

// A row's position is the button's index, and the rules select 0, 1 and 2 by number for home, shop
// and stats. Moving a row therefore needs the same change there.
constexpr MenuButton kButtons[] = {
    {"zv_clicked_to_home", "HomeScreenState"},
    {"zv_clicked_to_store", "PowerUpShopScreenState"},
    {"zv_clicked_to_stats", "StatScreenState"},
    {"zv_clicked_to_faq", "FAQScreenState"},
    {"zv_clicked_to_settings", "SettingsScreenState"},
};

const MenuButton* button(int32_t index) {
    constexpr int32_t count = static_cast<int32_t>(sizeof(kButtons) / sizeof(kButtons[0]));
    return index >= 0 && index < count ? &kButtons[index] : nullptr;
}

}  // namespace

BottomMenuScenario::BottomMenuScenario(std::function<bool()> query) : withoutPowerups(std::move(query)) {
    if (AppScreenViewCtrls* ctrls = viewCtrls()) {
        // The menu passes a pointer to the index; a null one becomes -1, which the table lookup
        // rejects, so the click is only logged.
        ctrls->footerCtrl.getBottomMenuCtrl().setSelectedListener(
            [this](void* index) { click(index ? *static_cast<int32_t*>(index) : -1); });
    }
    on("screens.makeTransition.begun", [this](const Event& event) {
        const ApiObject& data = event.getData();
        // Read without writing: other handlers share the payload.
        const std::string from = data.hasMemeber("from") ? data["from"].getString() : std::string();
        // A missing name stays an empty string, which matches none of the rules. Both names are
        // captured by value because the rules run after this handler has returned.
        const std::string to = data.hasMemeber("to") ? data["to"].getString() : std::string();
        // Not inside the transition controller's own call.
        runOnMainThread([this, from, to] { applyRules(from, to); });
    });
}

BottomMenuScenario::~BottomMenuScenario() {
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->footerCtrl.getBottomMenuCtrl().setSelectedListener(Callback());
}

void BottomMenuScenario::click(int32_t index) {
    const MenuButton* b = button(index);
    if (!b) {
        ZV_LOG("--- bottom menu: button %d has no target", static_cast<int>(index));
        return;
    }
    FirebaseManager::logEvent(b->event, {});
    makeTransition(b->state);
}

void BottomMenuScenario::applyRules(const std::string& from, const std::string& to) {
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    BottomMenuCtrl& menu = ctrls->footerCtrl.getBottomMenuCtrl();
    HeaderCtrl& header = ctrls->headerCtrl;

    // These are separate ifs, not an else chain, so several can apply to one transition. From
    // QSLoginSoftScreenState to HomeScreenState the selection is first cleared with -1 and then
    // set to 0 further down; swapping those blocks would leave home unselected.
    if (to == "OpponentMatchingScreenState") {
        menu.hide();
        header.show();
    }
    if (to == "QSResultWithFriendScreenState") {
        menu.setButtonSelected(-1);
        menu.hide();
    }
    if (to == "AddAFriendScreenState") menu.setButtonSelected(-1);
    if ((from == "QSWinLoseScreenState" || from == "QSQuestionScreenState") && to == "QSNextActionLoggedInScreenState") {
        menu.setButtonSelected(-1);
        menu.show();
        header.show();
    }
    if (from == "QSResultScreenState" || to == "QSNextActionLoggedInScreenState") menu.setButtonSelected(-1);
    if (from == "HomeScreenState" && to == "QSResultScreenState") {
        menu.setButtonSelected(-1);
        menu.hide();
    }
    if ((from == "SignUp2ScreenState" || from == "GalleryScreenState") && to == "HomeScreenState") {
        menu.setEnabled(true);
        menu.show();
    }
    // The menu stays disabled from here until one of the later arrivals at HomeScreenState enables
    // it again.
    if (from == "SignUpScreenState" && to == "SignUp2ScreenState") menu.setEnabled(false);
    if (from == "LogInScreenState" && to == "SignUpScreenState") menu.setButtonSelected(-1);
    if (from == "HomeScreenState" && (to == "LogInScreenState" || to == "PlayAFriendScreenState"))
        menu.setButtonSelected(-1);
    if ((from == "LogInScreenState" || from == "SignUpScreenState") && to == "HomeScreenState") {
        menu.setEnabled(true);
        menu.show();
        header.show();
    }
    if (from == "QSLoginSoftScreenState" && to == "HomeScreenState") {
        menu.setButtonSelected(-1);
        menu.show();
    }
    if (to == "HomeScreenState") {
        menu.setButtonSelected(0);
        if (withoutPowerups && withoutPowerups()) menu.setPowerUpButtonDisable();
    }
    if (to == "PowerUpShopScreenState") menu.setButtonSelected(1);
    if (to == "StatScreenState") menu.setButtonSelected(2);
    if (to == "CategoryScreenState" || to == "LogInScreenState") menu.setButtonSelected(-1);
}

}  // namespace zv
