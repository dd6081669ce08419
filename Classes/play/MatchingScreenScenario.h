#pragma once

#include "core/flow/Scenario.h"
#include "quizscreens/matching/WheelSelectItemInfo.h"

#include <rapidjson/fwd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


namespace zv {

class OpponentMatchingScreenCtrl;
class WheelSelect;

// Drives the matching screen's wheel while a game loads: over random
// candidate opponents until the single game is ready, then once more onto
// the matched opponent; or over random topic pictures until a level-up or
// friend game is ready, then onto the known opponent, with the loading
// progress on the counter. 15 s after the screen opens, a slow load offers
// the way home. Standing: built once with the registry.
class MatchingScreenScenario : public Scenario {
public:
    static constexpr const char* kSlowLoadingTimer = "slowLoading";
    static constexpr float kSlowLoadingSeconds = 15;
    static constexpr int kMatchedCompatibility = 99;
    // The counter never shows more while loading: 99 is the final spin's.
    static constexpr int kProgressCap = 96;

    MatchingScreenScenario();
    ~MatchingScreenScenario() override;

    // On the next frame, one spin over the items ending on the last, then `callback`.
    void showMatches(const std::vector<WheelSelectItemInfo>& items, const Callback& callback);
    // On the next frame, one spin over seven topic pictures, then the item
    // when it has a picture, then `callback`.
    void showPictures(const WheelSelectItemInfo& item, const Callback& callback);

    // The slow-loading message for a progress, empty when none is shown.
    static std::string slowLoadingMessage(int progress);
    // A player record of the server as a wheel item; text or numbers read
    // as text, anything else empty.
    static WheelSelectItemInfo itemOf(const rapidjson::Value& record, int compatibility);

    bool isOpponentsReady() const { return opponentsReady; }
    bool isPicturesReady() const { return picturesReady; }
    bool isWheelCancelled() const { return wheelCancelled; }
    int getLoadingProgress() const { return loadingProgress; }

private:
    void onShowOpponents(const ApiObject& data);
    void opponentsStep(uint64_t flow, const std::vector<WheelSelectItemInfo>& candidates,
                       const WheelSelectItemInfo& matched);
    void onShowPictures(const ApiObject& data);
    void picturesStep(uint64_t flow, const WheelSelectItemInfo& opponent, const WheelSelectItemInfo& empty);
    void onLoaded(std::atomic<bool>& ready);
    void onShowProgress(int percentage);
    void onSlowLoading();
    void giveUp();
    void closeDialog();
    // A spin's end belongs to the flow now running and nothing cancelled it.
    bool isCurrent(uint64_t flow, const std::atomic<uint64_t>& current) const;
    // The flip on the next frame, when the screen's wheel exists then.
    void flipCounterLater(int value);
    OpponentMatchingScreenCtrl* matchingScreen();
    WheelSelect* wheel();
    Callback whileAlive(std::function<void()> fn) const;

    std::atomic<bool> opponentsReady{true};
    std::atomic<bool> picturesReady{false};
    std::atomic<bool> wheelCancelled{false};
    std::atomic<int> loadingProgress{0};
    Callback opponentsWheelCallback;
    Callback picturesWheelCallback;
    // Each start event begins a new flow; a spin of an older one that ends
    // later does nothing, so two loops never share the wheel.
    std::atomic<uint64_t> opponentsFlow{0};
    std::atomic<uint64_t> picturesFlow{0};
    std::atomic<bool> dialogShown{false};
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace zv
