#pragma once

#include "core/config/ConfigFonts.h"
#include "core/config/DeviceInfo.h"

#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// The game's configuration: fixed tuning values and the facts the launch
// learns about the device. One instance, made on first use; main thread only.
// Members keep this declaration order.
class Config {
public:
    static constexpr const char* kCountPlayedGamesKey = "countPlayedGames";
    static constexpr const char* kFirstGameStartedKey = "zv.firstStartWithGame";

    static Config* getInstance();

    // Seconds of a question; each quiz sets its own when its game is loaded.
    float questionTime = 19.0f;
    // The question's warning timers fire this long before its end.
    float almostTimeoutLead = 2.5f;
    float tickingSoundLead = 4.5f;
    // How long an answer's explanation stays shown.
    float explanationTime = 4.0f;
    float hourglassWiggleTime = 0.5f;
    // How long the win/lose screen stays before the result screen.
    float winLoseScreenTime = 4.0f;
    float widgetFadeTime = 0.5f;
    // Fade of an answer button to half opacity.
    float answerDimTime = 0.2f;
    float slideTime = 0.5f;
    float textFadeTime = 0.5f;
    // Showing of screen states and of the overlays.
    float screenShowTime = 0.5f;
    // Pause before a shown bonus fades out.
    float bonusDelay = 1.0f;
    // Scale of the root screen's background, copied at launch.
    engine::Vec2 backgroundScale;
    // The frame size is not one of the device class's own; set at launch.
    bool needAdaptation = false;
    // HTTP time-outs in seconds, given to the HTTP client at launch: to
    // connect, and for a whole transfer.
    int32_t connectTimeout = 10;
    int32_t readTimeout = 20;
    // Tries of a server call or a batch download, the first one included.
    int32_t requestTries = 5;
    // The label styles of the device type; empty until setDeviceType.
    ConfigFonts fonts;
    // Whether the server address in use is the default one; analytics are
    // sent only then. Set at launch.
    bool isDefaultServer = true;

private:
    std::string deviceType_;
    // Read from the stored settings on first use, and again when the
    // writable folder changes (each test has its own).
    mutable int32_t countPlayedGames_ = 0;

public:
    // The device-information record, filled at launch and sent with the session.
    DeviceInfo deviceInfo;

    const std::string& getDeviceType() const { return deviceType_; }
    // Stores the type and fills the font set for it; the search paths of
    // the device must be set first, the answer fonts are measured from them.
    void setDeviceType(const std::string& type);

    int getCountPlayedGames() const;
    // Each change of the counter is stored at once.
    void incrementPlayedGames();
    void resetCountPlayedGames();
    void setCountPlayedGames(int count);
    // True exactly when three games were played and the player has power-ups.
    bool needShowPowerUpsTutorial() const;

    // Whether the server was already told that the first game started.
    bool isFirstGameWasStarted() const;
    void setFirstGameWasStarted(bool started);

    // Answers whether the player's profile is without power-ups; set by the
    // owner of the profile. Without one the player has power-ups.
    void setWithoutPowerupsQuery(std::function<bool()> query);

    // Forgets the counter so that it is read from the stored settings again
    // (after the settings were reloaded, as at a restart).
    void reloadStoredSettings();

    // Puts every member back to its value at first use, as a fresh process
    // has it (tests that share one process, each starting clean).
    void restoreDefaults();

private:
    Config() = default;

    void ensureCounterLoaded() const;
    void storeCounter(int32_t count);

    std::function<bool()> withoutPowerups_;
    mutable bool counterLoaded_ = false;
    mutable std::string counterFolder_;
};

}  // namespace zv
