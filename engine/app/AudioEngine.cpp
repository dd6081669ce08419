/*
 * Models playback as bookkeeping: active effects live in a map by id, and music is a path with two
 * flags. Methods that play, stop, pause or resume lock mutex_, append to the call log and update
 * that state, while the queries read it under the same lock. File lookups happen before the lock
 * is taken.
 */
#include "engine/app/AudioEngine.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Guards only the instance pointer; the state inside the engine has its own mutex.
std::mutex instanceMutex;
AudioEngine* instance = nullptr;

// Pulls a volume to the nearer end of the range: 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new AudioEngine();
    return instance;
}

// Pointers obtained earlier dangle after this. The next getInstance() builds a new engine with an
// empty call log and ids starting at 1 again.
void AudioEngine::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

// Reads no member state, so callers run it without holding mutex_. An empty path fails before the
// file lookup and is logged like a missing file.
bool AudioEngine::exists(const std::string& path, const char* what) const {
    if (!path.empty() && FileUtils::getInstance()->isFileExist(path)) return true;
    engine::log("AudioEngine: %s %s not found", what, path.c_str());
    return false;
}

// The caller must already hold mutex_; locking it here would deadlock, since std::mutex is not
// recursive.
void AudioEngine::record(Op op, const std::string& path, unsigned id, bool loop) {
    calls_.push_back(Call{op, path, id, loop});
}

void AudioEngine::preloadEffect(const std::string& path) {
    const bool found = exists(path, "effect");
    std::lock_guard<std::mutex> lock(mutex_);
    // The request is logged even when the file is missing; only a found file joins the preloaded
    // set.
    record(Op::PRELOAD_EFFECT, path);
    if (found) preloaded_.insert(path);
}

// Also ends each active effect that plays this path, so their ids stop being reported as playing
// or paused.
void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::UNLOAD_EFFECT, path);
    preloaded_.erase(path);
    // erase() invalidates the iterator it is given, so the loop continues from the one it returns.
    for (auto it = effects_.begin(); it != effects_.end();)
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
}

// The unnamed pitch, pan and gain have no effect here and are not recorded.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
    const bool found = exists(path, "effect");
    std::lock_guard<std::mutex> lock(mutex_);
    unsigned id = 0;
    if (found) {
        id = nextId_++;
        // When the counter wraps past the largest unsigned value it lands on 0, which means "not
        // played", so it moves on to 1.
        if (nextId_ == 0) nextId_ = 1;
        effects_[id] = Effect{path, loop, false};
    }
    // Recorded last so that the entry carries the id handed out, or 0 for a missing file.
    record(Op::PLAY_EFFECT, path, id, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::STOP_EFFECT, std::string(), id);
    // Erasing an unknown id does nothing, yet the call is still in the log.
    effects_.erase(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::PAUSE_EFFECT, std::string(), id);
    // find() is used because operator[] would create an active effect for an unknown id.
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::RESUME_EFFECT, std::string(), id);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::STOP_ALL_EFFECTS, std::string());
    effects_.clear();
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::PAUSE_ALL_EFFECTS, std::string());
    // Affects only the effects active now; one played later starts unpaused.
    for (auto& entry : effects_) entry.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::RESUME_ALL_EFFECTS, std::string());
    for (auto& entry : effects_) entry.second.paused = false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    // Called for its log line alone; the result changes nothing here.
    exists(path, "music");
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::PRELOAD_MUSIC, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const bool found = exists(path, "music");
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::PLAY_MUSIC, path, 0, loop);
    // A missing file also ends the music that was playing, since the path is emptied and the
    // playing flag cleared.
    musicPath_ = found ? path : std::string();
    musicPlaying_ = found;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged before the path may be cleared, so the entry names the music being stopped.
    record(Op::STOP_MUSIC, musicPath_);
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::PAUSE_MUSIC, musicPath_);
    // Stopped music cannot become paused, so a later play or resume starts from consistent flags.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Op::RESUME_MUSIC, musicPath_);
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_ && !musicPaused_;
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = clampVolume(volume);
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = clampVolume(volume);
}

// Returns a copy because a reference would be read after the lock is released.
std::vector<AudioEngine::Call> AudioEngine::getCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void AudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    // An unknown or stopped id is neither playing nor paused.
    return it != effects_.end() && !it->second.paused;
}

bool AudioEngine::isEffectPaused(unsigned id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

std::vector<unsigned> AudioEngine::getActiveEffects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<unsigned> ids;
    // The map is ordered by key, so the ids come out in ascending order.
    for (const auto& entry : effects_) ids.push_back(entry.first);
    return ids;
}

std::set<std::string> AudioEngine::getPreloadedEffects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return preloaded_;
}

}  // namespace engine
