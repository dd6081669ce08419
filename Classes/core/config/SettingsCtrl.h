#pragma once

namespace zv {

class AudioController;

// The player's sound setting: kept as the persisted item
// "zV.settings.soundEnabled" ("1" on, "0" off; absent means on) and applied
// to the sound effects it is given. Main thread only.
class SettingsCtrl {
public:
    static constexpr const char* kSoundEnabledKey = "zV.settings.soundEnabled";

    // `audio` must outlive the controller (both belong to the app controller).
    explicit SettingsCtrl(AudioController& audio);

    // Only a stored "1" means on.
    bool isSoundEnabled() const;
    // Applies the setting to the sound effects, then stores it.
    void setSoundEnabled(bool enabled);
    // Both apply the stored setting to the sound effects.
    void load();
    void loadSoundEnabled();

private:
    AudioController& audio_;
};

}  // namespace zv
