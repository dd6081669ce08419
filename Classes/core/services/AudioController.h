#pragma once

#include <string>
#include <vector>

namespace zv {

// The game's five sound effects, by index, through the engine's audio
// engine. Honours the sound setting: when off, nothing plays. Main thread only.
class AudioController {
public:
    enum Sound {
        kRightAnswer = 0,  // "cute_check_2.wav"
        kWrongAnswer = 1,  // "microphone_bump.wav"
        kClick = 2,        // "Click-2.wav", preloaded
        kTicking = 3,      // "Ticking - 5s.wav", stopped again by its id
        kQuizWon = 4,      // "Quiz-is-won.wav"
    };

    AudioController();
    ~AudioController();
    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;

    // Plays the effect once and returns the engine's id of it; 0 when sound
    // is off, the index names no effect or the effect cannot be played.
    unsigned int playSound(int index);
    // Stops one playing effect; 0 (no effect) is ignored.
    void stopSound(unsigned int effectId);
    // Stops every effect, then the background music, keeping its data.
    void stopAllSounds();

    // Switching off does not stop what is already playing.
    void setSoundEnabled(bool enabled);
    bool isSoundEnabled() const;

    // The effect files in index order.
    const std::vector<std::string>& getEffectFiles() const { return effectFiles_; }

private:
    bool soundEnabled_ = true;
    std::vector<std::string> effectFiles_;
};

}  // namespace zv
