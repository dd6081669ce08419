/*
 * Keeps the sound switch in the data store and passes it on to the audio controller. Construction
 * applies nothing, so a stored choice takes effect only once load() or loadSoundEnabled() is
 * called.
 */
#include "core/config/SettingsCtrl.h"

#include "core/config/DataStore.h"
#include "core/services/AudioController.h"

namespace zv {

SettingsCtrl::SettingsCtrl(AudioController& audio) : audio_(audio) {}

bool SettingsCtrl::isSoundEnabled() const {
    return DataStore::getInstance()->getItem(kSoundEnabledKey, "1") == "1";
}

void SettingsCtrl::setSoundEnabled(bool enabled) {
    audio_.setSoundEnabled(enabled);
    DataStore::getInstance()->setItem(kSoundEnabledKey, enabled ? "1" : "0", true);
}

void SettingsCtrl::load() { loadSoundEnabled(); }

void SettingsCtrl::loadSoundEnabled() { audio_.setSoundEnabled(isSoundEnabled()); }

}  // namespace zv
