/*
 * Plays sound effects by index and stops them by the id the engine gave. The sound setting is
 * checked only when a sound starts, so stopping works whether it is on or off.
 */
#include "core/services/AudioController.h"

#include "core/log/ZVLog.h"

#include "engine/app/AudioEngine.h"

namespace zv {

// The order must match the Sound enum, as its values index this list: kTicking (3) is "Ticking -
// 5s.wav".
AudioController::AudioController()
    : effectFiles_{"cute_check_2.wav", "microphone_bump.wav", "Click-2.wav", "Ticking - 5s.wav",
                   "Quiz-is-won.wav"} {
    // The click is heard on the first touch; the others load on first play.
    engine::AudioEngine::getInstance()->preloadEffect(effectFiles_[kClick]);
}

AudioController::~AudioController() = default;

unsigned int AudioController::playSound(int index) {
    if (!soundEnabled_) return 0;
    // With five files 0 to 4 are valid; -1 and 5 are logged and play nothing.
    if (index < 0 || index >= static_cast<int>(effectFiles_.size())) {
        ZV_LOG("--- sound: no effect %d", index);
        return 0;
    }
    return engine::AudioEngine::getInstance()->playEffect(effectFiles_[static_cast<size_t>(index)], false, 1.0f,
                                                          0.0f, 1.0f);
}

void AudioController::stopSound(unsigned int effectId) {
    // playSound returns 0 when nothing was played, so its result can be passed here unchecked.
    if (effectId == 0) return;
    engine::AudioEngine::getInstance()->stopEffect(effectId);
}

void AudioController::stopAllSounds() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic(false);
}

void AudioController::setSoundEnabled(bool enabled) { soundEnabled_ = enabled; }

bool AudioController::isSoundEnabled() const { return soundEnabled_; }

}  // namespace zv
