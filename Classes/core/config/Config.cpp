/*
 * Keeps the single Config, with the played-games counter and the first-game flag backed by
 * UserDefault. Counter reads and writes pass through ensureCounterLoaded, which caches the value
 * per writable folder, while the flag is read from storage each time.
 */
#include "core/config/Config.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <utility>

namespace zv {

Config* Config::getInstance() {
    static Config instance;
    return &instance;
}

void Config::setDeviceType(const std::string& type) {
    deviceType_ = type;
    fonts.set(type);
}

void Config::ensureCounterLoaded() const {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // A changed folder means other stored settings, so the cached count no longer applies.
    if (counterLoaded_ && folder == counterFolder_) return;
    countPlayedGames_ = engine::UserDefault::getInstance()->getIntegerForKey(kCountPlayedGamesKey, 0);
    counterFolder_ = folder;
    counterLoaded_ = true;
}

void Config::storeCounter(int32_t count) {
    ensureCounterLoaded();
    countPlayedGames_ = count;
    engine::UserDefault::getInstance()->setIntegerForKey(kCountPlayedGamesKey, count);
}

int Config::getCountPlayedGames() const {
    ensureCounterLoaded();
    return countPlayedGames_;
}

void Config::incrementPlayedGames() { storeCounter(getCountPlayedGames() + 1); }

void Config::resetCountPlayedGames() { storeCounter(0); }

void Config::setCountPlayedGames(int count) { storeCounter(count); }

bool Config::needShowPowerUpsTutorial() const {
    if (getCountPlayedGames() != 3) return false;
    // Without a query the answer at 3 games is true; at 2 or 4 the query is not asked.
    return !(withoutPowerups_ && withoutPowerups_());
}

bool Config::isFirstGameWasStarted() const {
    return engine::UserDefault::getInstance()->getBoolForKey(kFirstGameStartedKey, false);
}

void Config::setFirstGameWasStarted(bool started) {
    engine::UserDefault::getInstance()->setBoolForKey(kFirstGameStartedKey, started);
}

void Config::setWithoutPowerupsQuery(std::function<bool()> query) { withoutPowerups_ = std::move(query); }

void Config::reloadStoredSettings() { counterLoaded_ = false; }

// Assigning in place keeps pointers from getInstance valid; the stored settings stay untouched,
// but the power-ups query is dropped.
void Config::restoreDefaults() { *this = Config(); }

}  // namespace zv
