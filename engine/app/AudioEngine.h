#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The sound-effect and background-music engine. It makes no sound: it
// checks each file through the search paths, hands out effect ids and
// records every call, so that tests can see what would have been heard.
// A file that cannot be found plays nothing: playEffect returns 0 and
// playBackgroundMusic leaves the music stopped, each with a log line.
// Effects have no length here; one stays "playing" until it is stopped.
// Thread-safe.
class AudioEngine {
public:
    enum class Op {
        PRELOAD_EFFECT,
        UNLOAD_EFFECT,
        PLAY_EFFECT,
        STOP_EFFECT,
        PAUSE_EFFECT,
        RESUME_EFFECT,
        STOP_ALL_EFFECTS,
        PAUSE_ALL_EFFECTS,
        RESUME_ALL_EFFECTS,
        PRELOAD_MUSIC,
        PLAY_MUSIC,
        STOP_MUSIC,
        PAUSE_MUSIC,
        RESUME_MUSIC,
    };

    // One recorded call. id is the effect id given or returned (0 when none).
    struct Call {
        Op op;
        std::string path;
        unsigned id = 0;
        bool loop = false;
    };

    static AudioEngine* getInstance();
    static void destroyInstance();

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Non-zero id of the playing effect; 0 when the file cannot be found.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    float getEffectsVolume() const;
    void setEffectsVolume(float volume);
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    // What was recorded, oldest first.
    std::vector<Call> getCalls() const;
    void clearCalls();
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    // Ids of effects playing or paused.
    std::vector<unsigned> getActiveEffects() const;
    std::set<std::string> getPreloadedEffects() const;

private:
    AudioEngine() = default;

    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    bool exists(const std::string& path, const char* what) const;
    void record(Op op, const std::string& path, unsigned id = 0, bool loop = false);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> preloaded_;
    unsigned nextId_ = 1;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
