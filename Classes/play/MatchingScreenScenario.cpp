/*
 * Turns matchingScreen events into wheel spins that chain themselves: the callback given to one
 * spin runs the step that asks for the next. A start event clears the cancel mark and the ready
 * flag, takes a new flow number and asks for the first spin. The stop event only raises the flag;
 * the step reads it when the spin under way ends, then asks for one last spin onto the opponent,
 * after which an ended event goes out. A cancel or a newer flow number breaks the chain silently.
 * The slow-loading timer and its dialog run beside this and end with the load or the screen.
 */
#include "play/MatchingScreenScenario.h"

#include "api/HttpClient.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "core/native/NativeAlert.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"
#include "screens/root/ScreenSet.h"
#include "core/services/DialogsCtrl.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <utility>

namespace zv {
namespace {

constexpr const char* kMatchingState = "OpponentMatchingScreenState";

// A number 12 and a text "12" both come back as the text 12, while a missing key, a fraction such
// as 1.5, a boolean or a null gives an empty string.
std::string textOf(const rapidjson::Value& record, const char* key) {
    if (!record.IsObject()) return std::string();
    const auto found = record.FindMember(key);
    if (found == record.MemberEnd()) return std::string();
    const rapidjson::Value& v = found->value;
    if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
    if (v.IsInt64()) return std::to_string(v.GetInt64());
    if (v.IsUint64()) return std::to_string(v.GetUint64());
    return std::string();
}

int percentageOf(const ApiObject& data) {
    return data.isKeySet("percentage") ? data["percentage"].getInt() : 0;
}

}  // namespace

MatchingScreenScenario::MatchingScreenScenario() {
    on("matchingScreen.showOpponents", [this](const Event& event) { onShowOpponents(event.getData()); });
    on("matchingScreen.showOpponents.stop", [this](const Event&) { onLoaded(opponentsReady); });
    on("matchingScreen.showPictures.usePictures", [this](const Event& event) { onShowPictures(event.getData()); });
    on("matchingScreen.showPictures.usePictures.stop", [this](const Event&) { onLoaded(picturesReady); });
    on("matchingScreen.showPictures.usePictures.showProgress",
       [this](const Event& event) { onShowProgress(percentageOf(event.getData())); });
    // Stores the value without asking for a flip; the slow-loading message and a flip already
    // queued by showProgress still read it.
    on("matchingScreen.showPictures.usePictures.setProgress",
       [this](const Event& event) { loadingProgress = percentageOf(event.getData()); });
    // Does not stop the spin under way: its callback finds the mark through isCurrent and does
    // nothing more. The next start event clears the mark.
    on("matchingScreen.wheelItems.cancel", [this](const Event&) {
        stopTimer(kSlowLoadingTimer);
        wheelCancelled = true;
    });
    detectTransitionToBegun(kMatchingState, [this](void*) {
        startTimer([this](float) { onSlowLoading(); }, kSlowLoadingSeconds, kSlowLoadingTimer);
    });
    // Without this the offer could still come up, or stay open, after the player has moved on to
    // another screen.
    detectTransitionFromBegun(kMatchingState, [this](void*) {
        stopTimer(kSlowLoadingTimer);
        closeDialog();
    });
}

MatchingScreenScenario::~MatchingScreenScenario() = default;

// The wheel may call back after this object is gone. The weak pointer to life expires with the
// object, so fn, which uses this, is then skipped.
Callback MatchingScreenScenario::whileAlive(std::function<void()> fn) const {
    return [alive = std::weak_ptr<int>(life), fn = std::move(fn)](void*) {
        if (!alive.expired()) fn();
    };
}

// Progress 14 still promises two minutes, 15 to 29 one minute, and from 30 on the empty text makes
// onSlowLoading show no dialog.
std::string MatchingScreenScenario::slowLoadingMessage(int progress) {
    if (progress <= 14) return "Your connection seems a little slow. It will take about 2 more minutes.";
    if (progress <= 29) return "Your connection seems a little slow. It will take about 1 more minutes.";
    return std::string();
}

WheelSelectItemInfo MatchingScreenScenario::itemOf(const rapidjson::Value& record, int compatibility) {
    WheelSelectItemInfo item;
    item.image = textOf(record, "image");
    item.nickname = textOf(record, "nickname");
    item.level = textOf(record, "level");
    item.compatibility = compatibility;
    return item;
}

OpponentMatchingScreenCtrl* MatchingScreenScenario::matchingScreen() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<OpponentMatchingScreenCtrl>() : nullptr;
}

WheelSelect* MatchingScreenScenario::wheel() {
    ScreenSet* all = screenSet();
    return all ? all->get<OpponentMatchingScreenView>().getWheel() : nullptr;
}

bool MatchingScreenScenario::isCurrent(uint64_t flow, const std::atomic<uint64_t>& current) const {
    return !wheelCancelled && flow == current;
}

// Items and callback are captured by value because the lambda runs after the caller has returned.
// The screen is looked up only then; without a screen set the callback is not run and the chain of
// spins ends.
void MatchingScreenScenario::showMatches(const std::vector<WheelSelectItemInfo>& items, const Callback& callback) {
    runOnMainThread([this, items, callback] {
        if (OpponentMatchingScreenCtrl* screen = matchingScreen()) screen->showSearching(items, callback);
    });
}

void MatchingScreenScenario::showPictures(const WheelSelectItemInfo& item, const Callback& callback) {
    runOnMainThread([this, item, callback] {
        if (OpponentMatchingScreenCtrl* screen = matchingScreen()) screen->showSearching(item, callback);
    });
}

void MatchingScreenScenario::flipCounterLater(int value) {
    runOnMainThread([this, value] {
        if (WheelSelect* w = wheel()) w->flipCompatibilityValue(value);
    });
}

void MatchingScreenScenario::onShowOpponents(const ApiObject& data) {
    wheelCancelled = false;
    const rapidjson::Value& root = data.getData();
    const rapidjson::Value* real = nullptr;
    const rapidjson::Value* possible = nullptr;
    if (root.IsObject()) {
        if (auto m = root.FindMember("realMatch"); m != root.MemberEnd()) real = &m->value;
        if (auto m = root.FindMember("possibleMatches"); m != root.MemberEnd()) possible = &m->value;
    }
    if (!real || !real->IsObject()) ZV_LOG("--- matching: no matched opponent in the data; the wheel ends on an empty panel");
    // A missing realMatch gives a default item; one that is present but not an object gives blank
    // texts with compatibility 99.
    const WheelSelectItemInfo matched = real ? itemOf(*real, kMatchedCompatibility) : WheelSelectItemInfo();
    std::vector<WheelSelectItemInfo> candidates;
    if (possible && possible->IsArray()) {
        for (const rapidjson::Value& record : possible->GetArray()) {
            if (!record.IsObject()) {
                ZV_LOG("--- matching: a possible match is not a player record; left out");
                continue;
            }
            const std::string compatibility = textOf(record, "compatibility");
            // Both 87 and "87" become 87; an absent value is read as empty text, which atoi turns
            // into 0.
            candidates.push_back(itemOf(record, std::atoi(compatibility.c_str())));
        }
    }
    // Must be cleared before the first step, which would otherwise take the game as loaded and go
    // straight to the final spin.
    opponentsReady = false;
    const uint64_t flow = ++opponentsFlow;
    // Stored before the step below, which hands it to the wheel. It carries its own copies of the
    // players, so every further spin of this flow can draw from them after the event data is gone.
    opponentsWheelCallback = whileAlive([this, flow, candidates, matched] { opponentsStep(flow, candidates, matched); });
    opponentsStep(flow, candidates, matched);
}

void MatchingScreenScenario::opponentsStep(uint64_t flow, const std::vector<WheelSelectItemInfo>& candidates,
                                           const WheelSelectItemInfo& matched) {
    if (!isCurrent(flow, opponentsFlow)) return;
    const int k = Lib::randInt(5, 7);
    // A short list gives what it has; an empty one spins over nothing until
    // the game is ready, then over the matched opponent alone.
    const int count = std::min(k, static_cast<int>(candidates.size()));
    std::vector<int> drawn;
    // Draws distinct positions, so no candidate is drawn twice for one spin: with 3 candidates and
    // k = 6, count is 3 and the positions come from 0 to 2.
    Lib::getRandomNonRepeatSeries(count, 0, static_cast<int>(candidates.size()) - 1, -1, drawn);
    std::vector<WheelSelectItemInfo> items;
    for (int index : drawn) items.push_back(candidates[static_cast<size_t>(index)]);
    if (!opponentsReady) {
        showMatches(items, opponentsWheelCallback);
        return;
    }
    // The spin ends on its last item, so the matched opponent has to be added after the drawn
    // ones. The callback below is a new one that reports the end instead of spinning again.
    items.push_back(matched);
    showMatches(items, whileAlive([this, flow] {
                    if (isCurrent(flow, opponentsFlow)) sendEvent("matchingScreen.showOpponents.ended");
                }));
}

void MatchingScreenScenario::onShowPictures(const ApiObject& data) {
    wheelCancelled = false;
    const WheelSelectItemInfo opponent = itemOf(data.getData(), kMatchedCompatibility);
    const WheelSelectItemInfo empty;
    picturesReady = false;
    // Starting at 1 discards the progress of an earlier load; if nothing newer arrives before the
    // timer fires, the player gets the two-minute message.
    loadingProgress = 1;
    const uint64_t flow = ++picturesFlow;
    picturesWheelCallback = whileAlive([this, flow, opponent, empty] { picturesStep(flow, opponent, empty); });
    showPictures(empty, picturesWheelCallback);
    flipCounterLater(0);
}

void MatchingScreenScenario::picturesStep(uint64_t flow, const WheelSelectItemInfo& opponent,
                                          const WheelSelectItemInfo& empty) {
    if (!isCurrent(flow, picturesFlow)) return;
    // The empty item has no picture, so these spins show topic pictures alone while loading goes
    // on.
    if (!picturesReady) {
        showPictures(empty, picturesWheelCallback);
        return;
    }
    flipCounterLater(kMatchedCompatibility);
    showPictures(opponent, whileAlive([this, flow] {
                     if (isCurrent(flow, picturesFlow)) sendEvent("matchingScreen.showPictures.usePictures.ended");
                 }));
}

// Leaves the wheel alone: the raised flag takes effect when the current spin ends.
void MatchingScreenScenario::onLoaded(std::atomic<bool>& ready) {
    ready = true;
    stopTimer(kSlowLoadingTimer);
    closeDialog();
}

void MatchingScreenScenario::onShowProgress(int percentage) {
    loadingProgress = percentage;
    // The progress is read when the lambda runs, so a newer value wins over the one that queued
    // it. A progress of 98 shows as 96.
    runOnMainThread([this] {
        if (getCurrentScreenName() != kMatchingState) return;
        if (WheelSelect* w = wheel()) w->flipCompatibilityValue(std::min(loadingProgress.load(), kProgressCap));
    });
}

void MatchingScreenScenario::onSlowLoading() {
    // The timer is started only when the screen opens, so stopping it here keeps the offer from
    // being repeated during the same wait.
    stopTimer(kSlowLoadingTimer);
    const std::string message = slowLoadingMessage(loadingProgress);
    if (message.empty()) return;
    dialogShown = true;
    DialogsCtrl().showMessageBoxYesNoWithCallback(
        "", message, "Try again later", "Ok",
        [this, alive = std::weak_ptr<int>(life)](int, NativeAlert::ButtonType button) {
            if (alive.expired()) return;
            // Cleared before giveUp, whose transition leaves the screen and runs closeDialog: the
            // alert is already answered, and a mark still set would dismiss whatever alert is up
            // by then.
            dialogShown = false;
            if (button == NativeAlert::Negative) giveUp();
        });
}

void MatchingScreenScenario::giveUp() {
    ZV_LOG("--- matching: the player gives up waiting");
    // This scenario's own handler marks the wheel cancelled, so a spin that ends later neither
    // starts another nor reports its end.
    sendEvent("matchingScreen.wheelItems.cancel");
    if (OpponentMatchingScreenCtrl* screen = matchingScreen()) screen->stopSearching();
    network::newclass::HttpClient::getInstance()->cancelAllRunningRequests();
    models()->friendGame.cancelLoading();
    models()->singleGame.cancelLoading();
    makeTransition("HomeScreenState");
}

void MatchingScreenScenario::closeDialog() {
    // Only the slow-loading dialog: another alert shown meanwhile stays.
    if (dialogShown.exchange(false)) NativeAlert::dismiss();
}

}  // namespace zv
