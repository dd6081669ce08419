/*
 * Runs the user-name step of signing up: it answers the controller's listeners with session
 * requests and feeds the results back. The name, the error text and Submit's state travel through
 * the user defaults, so the step can be rebuilt after a visit to the gallery. restore fills the
 * screen from them when a transition to it begins, and arrived then starts afresh from the profile
 * unless the player came from the gallery. Session answers can come late, so the callbacks look up
 * the controller and models again.
 */
#include "accountscreens/SignUp2ScreenScenario.h"

#include "accountscreens/SignUp2ScreenCtrl.h"
#include "account/session/Session.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "menus/gallery/GalleryPictureFile.h"
#include "screens/root/ScreenSet.h"
#include "core/flow/ZVScreens.h"

#include "engine/storage/UserDefault.h"

namespace zv {

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

SignUp2ScreenScenario::SignUp2ScreenScenario() : self_(std::make_shared<SignUp2ScreenScenario*>(this)) {
    installListeners();
    on("galleryScreen.choosed", [this](const Event& event) {
        // The gallery's event is a broadcast; a picture chosen while another screen is current is
        // not for this step.
        if (!isCurrent()) return;
        pictureChosen(event.getData()["image"].getString());
    });
    detectTransitionToBegun(kState, [this](void*) {
        // The constructor's attempt does nothing when there is no screen set yet, so it is
        // repeated here before the controller is used.
        if (!listenersInstalled) installListeners();
        restore();
    });
    detectTransitionToEnd(kState, [this](void* from) {
        // The previous state's name arrives as an untyped pointer; null becomes an empty name,
        // which counts as not coming from the gallery.
        arrived(from ? *static_cast<const std::string*>(from) : std::string());
    });
}

std::string SignUp2ScreenScenario::getStringFromErrorCode(int code) {
    switch (code) {
        case 21: return "Please enter a User Name";
        case 22: return "User Name must be between 3 and 12 characters";
        case 23: return "User Names cannot have spaces";
        case 24: return "User Names must begin with letter";
        case 25: return "User Name not available, please try again";
        case 26: return "Please remove special characters from your User Name and try again";
        // An unknown code, including the 0 used when no result is given, yields no message; the
        // name is still refused.
        default: return "";
    }
}

SignUp2ScreenCtrl* SignUp2ScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<SignUp2ScreenCtrl>() : nullptr;
}

void SignUp2ScreenScenario::installListeners() {
    SignUp2ScreenCtrl* screen = ctrl();
    if (!screen) return;
    // Set only once a controller was found, so a failed attempt is tried again at the next
    // transition.
    listenersInstalled = true;
    screen->setValidateListener([this](void*) { checkName(); });
    screen->setSubmitListener([this](void*) { submit(); });
    screen->setChangePictureListener([this](void*) { openGallery(); });
}

void SignUp2ScreenScenario::checkName() {
    SignUp2ScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    const std::string asked = screen->getUserName();
    // A result counts only while the box still holds the name it was asked
    // for: a late "free" for an earlier text must not enable Submit.
    auto stillAsked = [this, asked] {
        SignUp2ScreenCtrl* now = ctrl();
        return now && now->getUserName() == asked;
    };
    data->session.checkUserName(
        asked,
        [this, stillAsked](void*) {
            if (!stillAsked()) return;
            // Saved before the test for the current screen, so an answer that arrives while the
            // gallery is open is still picked up by restore.
            settings()->setStringForKey(kErrorKey, "");
            settings()->setBoolForKey(kSubmitKey, true);
            if (isCurrent()) ctrl()->setAvailable(true);
        },
        [this, stillAsked](void* result) {
            if (!stillAsked()) return;
            const int code = result ? *static_cast<const int*>(result) : 0;
            const std::string text = getStringFromErrorCode(code);
            settings()->setStringForKey(kErrorKey, text);
            settings()->setBoolForKey(kSubmitKey, false);
            if (!isCurrent()) return;
            // Submit is switched off at a later tick and a refusal does not touch the error text,
            // so the message set next stays.
            ctrl()->setAvailable(false);
            ctrl()->setErrorString(text);
        });
}

void SignUp2ScreenScenario::submit() {
    SignUp2ScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    ZVAppCtrl* app = scenarios();
    if (!screen || !data || !app) return;
    // The busy display covers both requests, the name update and the profile reload, and is taken
    // down in the callbacks.
    app->showBusy();
    data->session.updateUsername(
        screen->getUserName(),
        [this](void*) {
            ModelsCtrl* m = models();
            if (!m) return;
            // The profile is loaded again before leaving, so that the listeners of the events
            // below and the home screen find the new name.
            m->playerProfile.load(
                [this](void*) {
                    if (ZVAppCtrl* a = scenarios()) a->hideBusy();
                    sendEvent("profile.changed");
                    // The cached quizzes are dropped before the transition to the home screen is
                    // requested.
                    if (CachedQuizzesCtrl* cache = CachedQuizzesCtrl::getInstance()) cache->removeAll();
                    makeTransition("HomeScreenState");
                    Session::sendReferrerOnServer();
                    sendEvent("auth.login");
                },
                Callback());
        },
        [this](void*) {
            ZVAppCtrl* a = scenarios();
            if (a) {
                a->hideBusy();
                a->dialogs.showMessageBox("Username is not valid.", "Error");
            }
            // Pressing Submit disabled all the controls; they are given back here so the player
            // can correct the name and try again.
            if (SignUp2ScreenCtrl* now = ctrl()) now->setEnabled(true);
        });
}

void SignUp2ScreenScenario::openGallery() {
    SignUp2ScreenCtrl* screen = ctrl();
    if (!screen) return;
    // These three keys are the ones restore reads. The name is saved as typed, not yet accepted,
    // and Submit's state is read before the controller disables its controls.
    settings()->setStringForKey(kUserNameKey, screen->getUserName());
    settings()->setStringForKey(kErrorKey, screen->getErrorString());
    settings()->setBoolForKey(kSubmitKey, screen->getSubmitEnabled());
    sendEvent("galleryScreen.makeChoise");
}

void SignUp2ScreenScenario::showProfilePicture() {
    SignUp2ScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    // Shows what the profile holds at this moment, so after an upload it has to be called again
    // once the profile is reloaded.
    if (screen && data) screen->setAvatar(data->playerProfile.getAvatar());
}

void SignUp2ScreenScenario::pictureChosen(const std::string& image) {
    ZV_LOG("galleryScreen.choosed avatarPath ->%s<-", image.c_str());
    showProfilePicture();
    ModelsCtrl* data = models();
    // The path from the gallery is reduced to a file name, and only that name is passed to the
    // session.
    const GalleryPictureFile file(image);
    if (!data || !file.isUsable()) {
        // No safe file name to send: the picture stays as it is.
        ZV_LOG("SignUp2ScreenScenario: chosen picture has no usable file name");
        if (ZVAppCtrl* app = scenarios()) app->hideBusy();
        return;
    }
    auto loaded = [this](void*) {
        // The picture is redrawn only if the step is still shown, but the busy display is removed
        // in either case.
        if (isCurrent()) showProfilePicture();
        if (ZVAppCtrl* app = scenarios()) app->hideBusy();
    };
    auto done = [this, loaded](void*) {
        if (ModelsCtrl* m = models()) m->playerProfile.load(loaded, Callback());
    };
    // The same callback serves success and failure: the profile is reloaded both times, so the
    // screen shows the avatar the profile then reports.
    data->session.updateAvatar(file.getName(), done, done);
}

void SignUp2ScreenScenario::restore() {
    SignUp2ScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    // The profile's nickname is used only when no name was saved. Validation is left out because
    // the saved Submit state and message are restored right after.
    screen->setUserName(settings()->getStringForKey(kUserNameKey, data->playerProfile.getNickname()), false);
    screen->setSubmitEnabled(settings()->getBoolForKey(kSubmitKey, false));
    screen->setErrorString(settings()->getStringForKey(kErrorKey, ""));
    showProfilePicture();
}

void SignUp2ScreenScenario::arrived(const std::string& from) {
    // After the gallery the values from restore must stay; going on would replace the typed name
    // with the profile's nickname.
    if (from == "GalleryScreenState") return;
    SignUp2ScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    showProfilePicture();
    const std::string nickname = data->playerProfile.getNickname();
    // The nickname "You" is treated as no name: the box is emptied and the check that follows asks
    // for one. Another nickname, such as "Anna", is filled in and checked.
    screen->setUserName(nickname == "You" ? std::string() : nickname, true);
    if (data->playerProfile.isLevelUpActive())
        if (ZVScreens* screens = ZVScreens::getInstance()) screens->fadeDarkBackground();
}

}  // namespace zv
