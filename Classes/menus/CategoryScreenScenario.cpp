/*
 * Runs a visit to the category screen by events. Arrival starts a load and a timer, and onLoaded
 * fills the list once both are done. A slider change rewrites the preferences file; leaving raises
 * the event that sends it. The server's replies write to a shared state that their callbacks
 * co-own, so a late one never needs the scenario itself.
 */
#include "menus/CategoryScreenScenario.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Config.h"
#include "core/config/Files.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "menus/CategoryScreenCtrl.h"
#include "menus/CategoryScreenView.h"
#include "menus/category/CategoryWidget.h"
#include "screens/root/ScreenSet.h"
#include "ui/Hourglass.h"

#include "engine/actions/interval/ScaleTo.h"
#include "engine/scene/Node.h"

namespace zv {

CategoryScreenScenario::CategoryScreenScenario(Api& api) : api(api) {
    // The root screen may come after the registry: the listener goes on
    // before each visit's widgets are bound.
    on("screens.makeTransition.before", [this](const Event& event) {
        if (event.getData()["to"].getString() == kState) installListener();
    });
    detectTransitionFromBegun(kState, [this](void*) { onLeft(); });
    detectTransitionToEnd(kState, [this](void*) { onArrived(); });
    on("categoryScreen.hideHourglass", [this](const Event&) {
        if (getCurrentScreenName() != kState) return;
        if (CategoryScreenView* screen = view())
            if (Hourglass* hourglass = screen->getHourglass()) hourglass->hide(1.0f);
    });
    on("send.category.to.server", [this](const Event&) { sendLog(); });
}

// Dereferences the instance at once, so the Api must exist before this constructor runs.
CategoryScreenScenario::CategoryScreenScenario() : CategoryScreenScenario(*Api::getInstance()) {}

// Null while there is no screen set, and view() passes that null on, so callers test the result
// before each use.
CategoryScreenCtrl* CategoryScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<CategoryScreenCtrl>() : nullptr;
}

CategoryScreenView* CategoryScreenScenario::view() {
    CategoryScreenCtrl* c = ctrl();
    return c ? c->getView() : nullptr;
}

void CategoryScreenScenario::installListener() {
    if (CategoryScreenCtrl* c = ctrl()) c->setSendJsonListener([this](void*) { onChanged(); });
}

void CategoryScreenScenario::onArrived() {
    // The view builds the holder at scale 0, so this action is what makes the hourglass appear.
    if (CategoryScreenView* screen = view()) {
        if (engine::Node* holder = screen->getHourglassHolder())
            holder->runAction(engine::ScaleTo::create(Config::getInstance()->textFadeTime, 1.0f));
        if (Hourglass* hourglass = screen->getHourglass()) hourglass->runInfinite();
    }
    std::weak_ptr<CategoryScreenScenario*> alive = self;
    const Callback join = AsyncTools::createTimerWaitCallback(
        [alive](void*) {
            if (auto owner = alive.lock()) (*owner)->onLoaded();
        },
        kLeastLoadingTime, 1);
    // A load under way fills the screen through its own join.
    if (shared->loading.exchange(true)) return;
    ApiObject args;
    args["sid"] = Session::getSid();
    // The callbacks copy this pointer instead of capturing `this`, which would dangle if the reply
    // came after the scenario was destroyed.
    std::shared_ptr<Shared> state = shared;
    api.call(
        "Game", "getCategoriesPreferences", args,
        [state, join](const ApiObject& result) {
            // The reply is stored before the join is told, because the join leads to onLoaded,
            // which reads it from there.
            state->loadedCategories = result;
            join(nullptr);
        },
        [state](void*) { state->loading.store(false); });
}

// The flag drops before the screen check: a load that ends after the player has left must still
// let the next arrival start a new one.
void CategoryScreenScenario::onLoaded() {
    shared->loading.store(false);
    if (getCurrentScreenName() != kState) return;
    if (CategoryScreenView* screen = view())
        if (Hourglass* hourglass = screen->getHourglass()) hourglass->hide(0.5f);
    if (CategoryScreenCtrl* c = ctrl()) c->setCategory(shared->loadedCategories);
    shared->loadedCategories = ApiObject();
}

void CategoryScreenScenario::onLeft() {
    // The edited flag is read before the send, which resets it. Opened from "tips" and changed,
    // the visit logs "zv_clicked_to_category_from_tips" with the action "edit". Clearing
    // openedFrom keeps a later visit without an opener from being logged under the old name.
    if (!openedFrom.empty()) {
        FirebaseManager::logEvent("zv_clicked_to_category_from_" + openedFrom,
                                  {{"action", shared->edited.load() ? "edit" : "view"}});
        openedFrom.clear();
    }
    sendEvent("send.category.to.server");
}

// The request is built anew from all rows, not just the moved one, so the file holds the full set
// and a later change simply replaces an earlier one.
void CategoryScreenScenario::onChanged() {
    CategoryScreenView* screen = view();
    if (!screen) return;
    pendingRequest = ApiObject();
    pendingRequest["sid"] = Session::getSid();
    pendingRequest["data"].setArray();
    for (CategoryWidget* row : screen->getCategories()) pendingRequest["data"].pushBack(row->buildJson());
    Files::getInstance()->writeStringToFile(pendingRequest.getJSONString(), kFileName);
    shared->edited.store(true);
}

void CategoryScreenScenario::sendLog() {
    const std::string text = Files::getInstance()->readStringFromFile(kFileName);
    // An emptied file holds "{}", two characters, so a text shorter than three has nothing to
    // send.
    if (text.size() < 3) return;
    pendingRequest = ApiObject();
    pendingRequest.parseJSON(text);
    if (!pendingRequest.isObject() || !ApiObject(pendingRequest["data"]).isArray()) {
        // Kept, it would fail again at every leave, start and reconnect.
        ZV_LOG("CategoryScreenScenario sendLog: category-log file possibly corrupted");
        Files::getInstance()->writeStringToFile("{}", kFileName);
        return;
    }
    sendJsonToServer();
}

void CategoryScreenScenario::sendJsonToServer() {
    // Cleared before the call, so that a true value in the reply handler means a change came after
    // this send began. Such a change is in the file but not in this request, and the file must
    // then stay.
    shared->edited.store(false);
    // The server knows only the current session.
    const std::string sid = Session::getSid();
    // With no session id at hand, the one stored along with the change is sent.
    if (!sid.empty()) pendingRequest["sid"] = sid;
    std::shared_ptr<Shared> state = shared;
    // The failure callback is empty because a failed call needs no repair: the file is untouched
    // and goes out with the next send.
    api.call(
        "Game", "setCategoriesPreferences", pendingRequest,
        [state](const ApiObject& result) {
            // A refusal keeps the file; a change written meanwhile stays for the next send.
            if (ApiObject(result)["code"].getInt() != 1) return;
            if (!state->edited.load()) Files::getInstance()->writeStringToFile("{}", kFileName);
        },
        {});
}

}  // namespace zv
