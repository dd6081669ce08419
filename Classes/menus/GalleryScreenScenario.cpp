/*
 * Runs a visit to the gallery from opening to published choice. The opening event records the
 * caller and clears the old choice, a tap stores the URL and goes back, and the end of that
 * transition starts the download whose completion sends the event.
 */
#include "menus/GalleryScreenScenario.h"

#include "account/avatars/AvatarModel.h"
#include "core/json/ApiObject.h"
#include "core/app/ZVAppCtrl.h"
#include "screens/root/ScreenSet.h"
#include "menus/GalleryScreenCtrl.h"

namespace zv {

GalleryScreenScenario::GalleryScreenScenario() : avatarModel(AvatarModel::create()) {
    bindCtrl();
    on("galleryScreen.makeChoise", [this](const Event&) {
        callingState = getCurrentScreenName();
        // Only a choice made in this visit is applied on return.
        chosenPicture.clear();
        // Bound again at each opening, because bindCtrl() does nothing while there is no screen
        // set, as may be the case in the constructor.
        bindCtrl();
        makeTransition(kState);
    });
    for (const char* opener : {"SignUp2ScreenState", "SettingsScreenState"})
        detectTransitionEnd(kState, opener, [this](void*) { deliverChoice(); });
}

GalleryScreenScenario::~GalleryScreenScenario() {
    // The listener captures this scenario and must not stay behind in the controller.
    if (ScreenSet* ctrls = screenSet()) ctrls->get<GalleryScreenCtrl>().setOnSelectedClickListener(Callback());
}

void GalleryScreenScenario::bindCtrl() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    ctrls->get<GalleryScreenCtrl>().setOnSelectedClickListener(
        [this](void* url) { onPictureChosen(url ? *static_cast<const std::string*>(url) : std::string()); });
}

void GalleryScreenScenario::onPictureChosen(const std::string& url) {
    chosenPicture = url;
    if (ScreenSet* ctrls = screenSet()) ctrls->get<GalleryScreenCtrl>().setActiveSelection(false);
    makeTransition(callingState);
}

void GalleryScreenScenario::deliverChoice() {
    if (chosenPicture.empty()) return;
    // Copied and cleared before the request, so a later return to the opener does not deliver the
    // same choice twice.
    const std::string image = chosenPicture;
    chosenPicture.clear();
    if (ZVAppCtrl* app = scenarios()) app->showBusy();
    ApiObject payload;
    payload["image"] = image;
    avatarModel->updateCustomImagesAsync(
        {image}, [this, payload](void*) { sendEvent("galleryScreen.choosed", payload); }, Callback());
}

}  // namespace zv
