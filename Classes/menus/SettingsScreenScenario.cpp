/*
 * Connects the settings controls to the app settings, the player's profile and the server session.
 * The constructor binds the controller's listeners and subscribes to screen transitions and
 * events; the destructor empties the listeners again, as they capture this object. A picture
 * change runs through events: the controller asks the gallery for a choice, the chosen file name
 * goes to the session, the profile is loaded again, and only then are the avatar refilled and the
 * busy sign hidden.
 */
#include "menus/SettingsScreenScenario.h"

#include "core/json/ApiObject.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/log/ZVLog.h"
#include "menus/SettingsScreenCtrl.h"
#include "menus/SettingsScreenView.h"
#include "menus/gallery/GalleryPictureFile.h"
#include "screens/root/ScreenSet.h"
#include "core/services/AudioController.h"
#include "ui/scroll/ScrollView.h"

#include "engine/scene/Node.h"

namespace zv {

namespace {

constexpr float kScrollToTopSeconds = 0.4f;

}  // namespace

SettingsScreenScenario::SettingsScreenScenario() {
    bindCtrl(true);
    detectTransitionToBegun(kState, [this](void*) { arrive(); });
    detectTransitionToEnd(kState, [](void*) {
        ScreenSet* ctrls = screenSet();
        SettingsScreenView* view = ctrls ? ctrls->get<SettingsScreenCtrl>().getView() : nullptr;
        if (!view || !view->scrollView || !view->content) return;
        // Content is laid out from the bottom up, so its top shows at the lowest offset: a view
        // 600 high over content 891 high needs 600 - 891 = -291. Equal heights give 0.
        const float height = view->scrollView->getViewSize().height;
        const float contentHeight = view->content->getContentSize().height * view->content->getScaleY();
        view->scrollView->setContentOffsetInDuration(engine::Vec2(0, height - contentHeight), kScrollToTopSeconds);
    });
    on("settingsScreen.fill", [this](const Event&) { fill(); });
    // Unlike the two handlers below, this one has no isCurrent() check, because the request may
    // come while another screen is showing.
    on("feedback.request", [this](const Event&) { runOnMainThread([this] { requestFeedback(); }); });
    on("settingsScreen.hideHourglass", [this](const Event&) {
        // On another screen the busy sign may belong to that screen's own work, so it is left
        // alone.
        if (!isCurrent()) return;
        if (ZVAppCtrl* app = scenarios()) app->hideBusy();
    });
    on("galleryScreen.choosed", [this](const Event& event) {
        if (!isCurrent()) return;
        // The text is copied out here because the deferred lambda may run after the event
        // reference has ended.
        const std::string image = event.getData()["image"].getString();
        runOnMainThread([this, image] { pictureChosen(image); });
    });
}

SettingsScreenScenario::~SettingsScreenScenario() { bindCtrl(false); }

void SettingsScreenScenario::bindCtrl(bool on) {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    SettingsScreenCtrl& ctrl = ctrls->get<SettingsScreenCtrl>();
    if (!on) {
        // Each listener is replaced by an empty Callback, which the controller tests for before
        // calling.
        for (auto setter : {&SettingsScreenCtrl::setSoundsEnableListener, &SettingsScreenCtrl::setFeedbackListener,
                            &SettingsScreenCtrl::setOpenCategoriesListener, &SettingsScreenCtrl::setChangePictureListener,
                            &SettingsScreenCtrl::setSpeedSelectedListener})
            (ctrl.*setter)(Callback());
        return;
    }
    ctrl.setSoundsEnableListener([this](void* value) {
        ZVAppCtrl* app = scenarios();
        if (!value || !app) return;
        const bool enabled = *static_cast<int*>(value) == 1;
        app->settings.setSoundEnabled(enabled);
        // The click is heard only once sound is on.
        if (enabled) app->audio.playSound(AudioController::kClick);
    });
    ctrl.setSpeedSelectedListener([this](void* index) {
        ZVAppCtrl* app = scenarios();
        if (app) app->audio.playSound(AudioController::kClick);
        // A null index is passed on as -1, for which speedValue() gives an empty string; a pointer
        // to 2 gives "slower".
        if (ModelsCtrl* models = ModelsCtrl::getInstance())
            models->playerProfile.setGameSpeed(speedValue(index ? *static_cast<int*>(index) : -1));
    });
    ctrl.setFeedbackListener([this](void*) { sendEvent("feedback.request"); });
    ctrl.setOpenCategoriesListener([this](void*) {
        // Leaving the category screen logs where the player came from.
        if (ZVAppCtrl* app = scenarios()) app->setCategoryOpenedFrom("settings");
        makeTransition("CategoryScreenState");
    });
    ctrl.setChangePictureListener([this](void*) { sendEvent("galleryScreen.makeChoise"); });
}

int SettingsScreenScenario::speedIndex(const std::string& speed) {
    if (speed == "faster") return 0;
    if (speed == "slower") return 2;
    return 1;
}

std::string SettingsScreenScenario::speedValue(int index) {
    switch (index) {
        case 0: return "faster";
        case 1: return "normal";
        case 2: return "slower";
        default: return "";
    }
}

// Sound and speed are set even for a guest: fill() returns early without a session, but that ends
// only the avatar and level part. A profile speed that is neither "faster" nor "slower" selects
// the middle button.
void SettingsScreenScenario::arrive() {
    fill();
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    if (ZVAppCtrl* app = scenarios()) ctrls->get<SettingsScreenCtrl>().setSoundEnabled(app->settings.isSoundEnabled() ? 1 : 0);
    if (ModelsCtrl* models = ModelsCtrl::getInstance())
        ctrls->get<SettingsScreenCtrl>().setSpeedIndex(speedIndex(models->playerProfile.getGameSpeed()));
}

void SettingsScreenScenario::fill() {
    if (Session::getSid().empty()) return;
    ScreenSet* ctrls = screenSet();
    ModelsCtrl* models = ModelsCtrl::getInstance();
    if (!ctrls || !models) return;
    ctrls->get<SettingsScreenCtrl>().setAvatar(models->playerProfile.getAvatar());
    ctrls->get<SettingsScreenCtrl>().setLevel(models->playerProfile.getLevelStr());
}

// Runs on the main thread after the gallery's choice. The avatar is filled at once from the
// profile as it stands, and again when the reloaded profile arrives.
void SettingsScreenScenario::pictureChosen(const std::string& image) {
    fill();
    ModelsCtrl* models = ModelsCtrl::getInstance();
    const GalleryPictureFile file(image);
    auto loaded = [this](void*) {
        // The player may have left during the upload and reload; then neither the widgets nor the
        // busy sign are touched.
        if (!isCurrent()) return;
        fill();
        if (ZVAppCtrl* app = scenarios()) app->hideBusy();
    };
    if (!models || !file.isUsable()) {
        // No picture file to name: nothing is sent.
        ZV_LOG("SettingsScreenScenario: chosen picture has no usable file name");
        if (ZVAppCtrl* app = scenarios()) app->hideBusy();
        return;
    }
    // The models are looked up again rather than captured, since this runs after the request. The
    // same callback is passed twice below, so whichever of the two the session calls, the profile
    // is reloaded.
    auto done = [loaded](void*) {
        if (ModelsCtrl* m = ModelsCtrl::getInstance()) m->playerProfile.load(loaded, Callback());
    };
    models->session.updateAvatar(file.getName(), done, done);
}

void SettingsScreenScenario::requestFeedback() {
    ZVAppCtrl* app = scenarios();
    if (!app) return;
    // Sent before the dialog opens, so it is already in force while the player types.
    sendEvent("app.protectFromClearingOnMinimization");
    // A null result and an empty text are treated alike: nothing is sent. The lambda captures
    // nothing, so the answer does not depend on this scenario still existing.
    app->dialogs.showFeedbackDialog([](void* result) {
        const std::string text = result ? *static_cast<const std::string*>(result) : std::string();
        if (text.empty()) return;
        // The player's words go to the server only, never to the log.
        if (ModelsCtrl* models = ModelsCtrl::getInstance()) models->session.sendFeedback(text, Callback());
    });
}

}  // namespace zv
