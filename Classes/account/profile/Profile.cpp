/*
 * Holds a player's profile as one JSON object and answers questions about it by looking up members
 * on demand. Profile JSON, whether set or loaded, must pass `isProfile` and then goes through
 * `take`, which copies it, shortens its picture paths and derives the modifier flags. A friend's
 * record bypasses those steps. Setters write into the same object, so the next replacement
 * overwrites them. The mark that the level-up message was shown lives in the data store under the
 * profile's id instead, and so outlasts a replacement.
 */
#include "account/profile/Profile.h"

#include "account/avatars/AvatarModel.h"
#include "account/friends/FriendModel.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/json/ApiValue.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/config/DataStore.h"
#include "core/log/ZVLog.h"

#include <rapidjson/document.h>

namespace zv {

namespace {

// The two texts stored for the level-up message. Lookups pass `kNotShown` as the default, so an
// item not stored yet reads as not shown.
const char* const kShown = "1";
const char* const kNotShown = "0";

}  // namespace

Profile::Profile(Api& api)
    : api_(api), pictures_(AvatarModel::create()), self_(std::make_shared<Profile*>(this)) {}

Profile::Profile() : Profile(*Api::getInstance()) {}

Profile::~Profile() = default;

bool Profile::isProfile(const ApiObject& json) { return json.isObject() && json.size() > 0; }

void Profile::set(const std::string& json) {
    ApiObject parsed;
    parsed.parseJSON(json);
    set(parsed);
}

void Profile::set(const ApiObject& json) {
    if (!isProfile(json)) {
        ZV_LOG("Profile::set: not a profile (no object, or an empty one); the profile is kept");
        return;
    }
    take(json);
}

// Callers must have checked `json` with `isProfile`. The object is replaced first because the two
// steps after it work on `json_`: `process` needs the new profile's id and level-up state, not the
// old ones.
void Profile::take(const ApiObject& json) {
    json_ = json;
    changeImagesPathsToLocal();
    process();
}

// Builds a fresh object, so members such as statistics or power-ups of the former profile are gone
// afterwards. The friend's "userName" becomes "nickname" here, and the picture is taken as the
// record holds it, without being shortened.
void Profile::set(const FriendModel& record) {
    ApiObject json;
    json["id"] = record.getId();
    json["nickname"] = record.getNickname();
    json["image"] = record.getAvatar();
    json["level"] = record.getLevel();
    json_ = json;
}

void Profile::load(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Auth", "getMyProfile", args,
        [alive = std::weak_ptr<Profile*>(self_), ok, fail](const ApiObject& result) {
            // The lock tells whether the profile still exists but does not keep it alive, since it
            // shares a pointer to the profile and not the profile itself. If the profile is gone,
            // neither callback is called.
            auto owner = alive.lock();
            if (!owner) return;
            if (!isProfile(result)) {
                // Not a profile: counted as a failed call, the profile stays.
                ZV_LOG("Profile::load: getMyProfile gave no profile; the profile is kept");
                // `fail` runs before the general network-failure handling is told.
                if (fail) fail(nullptr);
                network::newclass::HttpClient::getInstance()->reportFailure(-1);
                return;
            }
            Profile& profile = **owner;
            // The pictures as sent, before they are reduced to file names.
            std::vector<std::string> urls;
            if (result.isKeySet("customImages")) ApiObject(result["customImages"]).fill(urls);
            if (result.isKeySet("image") && result["image"].getData().IsString())
                urls.push_back(result["image"].getString());
            profile.take(result);
            // The profile is replaced before the download starts, so `ok` finds the new data even
            // when no picture is missing and it runs at once.
            profile.pictures_->updateCustomImagesAsync(urls, ok, Callback());
        },
        fail);
}

// Both members are looked up with `find` first, because indexing `json_` by an absent key would
// add it. "pics/7.png" becomes "7.png"; values that are not strings stay as they are.
void Profile::changeImagesPathsToLocal() {
    if (find("image") && find("image")->IsString()) json_["image"] = getFileNameFromUrl(text("image"));
    const rapidjson::Value* images = find("customImages");
    if (!images || !images->IsArray()) return;
    ApiObjectItem list = json_["customImages"];
    for (int i = 0; i < list.size(); ++i) {
        ApiObjectItem element = list[i];
        // `element` stands for the entry in the array, so assigning to it changes `json_`.
        if (element.getData().IsString()) element = getFileNameFromUrl(element.getString());
    }
}

// Clearing the mark while no level-up is active lets the message show again at the next one. The
// flags change only if "zvModifiers" is present: after a list with "withoutPowerups", a profile
// lacking the key leaves that flag true, while an empty list or a null clears all three.
void Profile::process() {
    if (!isLevelUpActive()) setLevelUpMessageShown(false);
    const rapidjson::Value* modifiers = find("zvModifiers");
    if (!modifiers) return;
    firstStartWithGame_ = false;
    withoutPowerups_ = false;
    withoutLevelUp_ = false;
    if (!modifiers->IsArray()) {
        ZV_LOG("Profile::process: zvModifiers is not a list; no modifier is set");
        return;
    }
    for (const rapidjson::Value& modifier : modifiers->GetArray()) {
        const std::string name = ApiValue::getString(modifier);
        if (name == "firstStartWithGame") firstStartWithGame_ = true;
        if (name == "withoutPowerups") withoutPowerups_ = true;
        if (name == "withoutLevelUp") withoutLevelUp_ = true;
    }
}

// Uses `FindMember` because indexing would add a missing key. The pointer leads into the document
// of `json_`, so do not hold it across a change to the profile.
const rapidjson::Value* Profile::find(const char* key) const {
    const rapidjson::Value& data = json_.getData();
    if (!data.IsObject()) return nullptr;
    auto member = data.FindMember(key);
    return member == data.MemberEnd() ? nullptr : &member->value;
}

// RapidJSON requires an object for `FindMember`, so a parent that is absent or of another type is
// turned away first.
const rapidjson::Value* Profile::find(const char* parent, const char* key) const {
    const rapidjson::Value* object = find(parent);
    if (!object || !object->IsObject()) return nullptr;
    auto member = object->FindMember(key);
    return member == object->MemberEnd() ? nullptr : &member->value;
}

// Numbers are accepted as well, which lets `getLevelStr` return "7" for a numeric level 7. A bool,
// null, list or object gives an empty text.
std::string Profile::text(const char* key) const {
    const rapidjson::Value* value = find(key);
    return value && (value->IsString() || value->IsNumber()) ? ApiValue::getString(*value) : std::string();
}

int Profile::number(const char* key) const {
    const rapidjson::Value* value = find(key);
    return value ? ApiValue::getInt(*value) : 0;
}

bool Profile::flag(const char* key) const {
    const rapidjson::Value* value = find(key);
    return value && ApiValue::getBool(*value);
}

// Assigning the value copies it deeply, so changes to the result do not reach the profile.
ApiObject Profile::copyOfObject(const char* key) const {
    const rapidjson::Value* value = find(key);
    ApiObject copy;
    if (value && value->IsObject()) copy = *value;
    return copy;
}

std::unordered_map<std::string, std::string> Profile::textMap(const char* key) const {
    const rapidjson::Value* value = find(key);
    return value ? ApiValue::getObjectsMap(*value) : std::unordered_map<std::string, std::string>();
}

// An "id" holding an empty text does not count as empty here, although the level-up message
// methods treat it as having no id.
bool Profile::isEmpty() const {
    const rapidjson::Value* id = find("id");
    return !id || id->IsNull();
}

std::string Profile::getId() const { return text("id"); }
std::string Profile::getNickname() const { return text("nickname"); }
std::string Profile::getAvatar() const { return text("image"); }
std::string Profile::getGameSpeed() const { return text("gameSpeed"); }
int Profile::getLevel() const { return number("level"); }
int Profile::getTotalPoints() const { return number("totalPoints"); }
int Profile::getTriesLeft() const { return number("triesLeft"); }
int Profile::getHoursLeft() const { return number("hoursLeft"); }
int Profile::getMinutesLeft() const { return number("minutesLeft"); }
int Profile::getAuthLevel() const { return number("authLevel"); }
std::string Profile::getLevelStr() const { return text("level"); }
std::string Profile::getTotalPointsStr() const { return text("totalPoints"); }
std::string Profile::getTriesLeftStr() const { return text("triesLeft"); }
std::string Profile::getHoursLeftStr() const { return text("hoursLeft"); }
std::string Profile::getMinutesLeftStr() const { return text("minutesLeft"); }
std::string Profile::getTriesLevelUpStr() const { return text("tries"); }
std::string Profile::getHoursLevelUpStr() const { return text("hours"); }
int Profile::getAnonymousGamesLimit() const { return number("anonymousGamesLimit"); }

bool Profile::isLevelUpActive() const { return flag("isLevelUpActive"); }
// Changes the member alone; the stored message mark is not touched until `process` runs.
void Profile::setLevelUpActive(bool active) { json_["isLevelUpActive"].setBool(active); }
bool Profile::isMaxPointsInLevelUpReached() const { return flag("isMaxPointsInLevelUpReached"); }
bool Profile::getShowReviewRequest() const { return flag("showReviewRequest"); }

// Level 98 becomes 99 and 99 stays. An absent level reads as 0 and becomes 1. The server is not
// told.
void Profile::incLevel() {
    const int level = getLevel();
    if (level > 98) return;
    json_["level"] = level + 1;
}

bool Profile::isFBConnected() const { return number("fbConnected") != 0; }
// An absent "authLevel" reads as 0 and so means a guest.
bool Profile::isAuthorized() const { return getAuthLevel() != 0; }
bool Profile::isEmailVerificationRequired() const { return getAuthLevel() == 1; }
// Both values count as authorized: 1 also makes `isEmailVerificationRequired` true, and 2 makes it
// false.
void Profile::setEmailVerificationRequired(bool required) { json_["authLevel"] = required ? 1 : 2; }
bool Profile::isRegistrationRequired() const { return number("registrationRequired") == 1; }
bool Profile::isUserNameRequired() const { return number("userNameRequired") == 1; }

bool Profile::isNeedShowHardLoginScreen() const {
    // Without a count of quizzes left nothing says the guest has run out.
    const rapidjson::Value* left = find("limitsInfo", "quizzesLeft");
    // With "registrationRequired" 1, a count of 0 gives true and a count of 3 gives false.
    return isRegistrationRequired() && left && ApiValue::getInt(*left) == 0;
}

ApiObject Profile::getLimitsInfo() const { return copyOfObject("limitsInfo"); }
ApiObject Profile::getStats() const { return copyOfObject("statInfo"); }

int Profile::getCopyCatCount() const {
    const rapidjson::Value* count = find("powerUps", "copyCat");
    return count ? ApiValue::getInt(*count) : 0;
}
int Profile::getRemove2Count() const {
    const rapidjson::Value* count = find("powerUps", "remove2");
    return count ? ApiValue::getInt(*count) : 0;
}
int Profile::getDoubleDownCount() const {
    const rapidjson::Value* count = find("powerUps", "doubleDown");
    return count ? ApiValue::getInt(*count) : 0;
}
// The power-up setters change the local object alone, so the counts last until the next set or
// load.
void Profile::setCopyCatCount(int count) { json_["powerUps"]["copyCat"] = count; }
void Profile::setRemove2Count(int count) { json_["powerUps"]["remove2"] = count; }
void Profile::setDoubleDownCount(int count) { json_["powerUps"]["doubleDown"] = count; }

void Profile::getCustomImages(std::vector<std::string>& out) const {
    const rapidjson::Value* images = find("customImages");
    if (images) ApiValue::fill(*images, out);
}

// Each profile id has its own item: id "42" uses "levelup_message_shown_42". Clearing a mark that
// was never stored writes nothing, since the default already equals "0".
void Profile::setLevelUpMessageShown(bool shown) {
    const std::string id = getId();
    if (id.empty()) {
        ZV_LOG("Profile::setLevelUpMessageShown: the profile has no id; nothing stored");
        return;
    }
    const std::string key = kLevelUpMessageShownKey + id;
    const std::string value = shown ? kShown : kNotShown;
    DataStore* store = DataStore::getInstance();
    // Every persisted change rewrites the store's file: only a change is written.
    if (store->getItem(key, kNotShown) == value) return;
    store->setItem(key, value, true);
}

bool Profile::isLevelUpMessageShown() const {
    const std::string id = getId();
    if (id.empty()) return false;
    return DataStore::getInstance()->getItem(kLevelUpMessageShownKey + id, kNotShown) == kShown;
}

// The comparison must precede the write to `json_`, or the speeds would always match and nothing
// would be sent. The reply handler is empty and captures nothing, so it may run after the profile
// is gone.
void Profile::setGameSpeed(std::string speed) {
    if (speed != getGameSpeed()) {
        ApiObject args;
        args["sid"] = Session::getSid();
        args["value"] = speed;
        api_.call("Game", "setDefaultSpeed", args, [](const ApiObject&) {}, Callback());
    }
    json_["gameSpeed"] = speed;
}

std::unordered_map<std::string, std::string> Profile::getDimensionsMap() const { return textMap("gaDimensions"); }

std::unordered_map<std::string, std::string> Profile::getFirebaseUserProperties() const {
    return textMap("firebaseUserProperties");
}

}  // namespace zv
