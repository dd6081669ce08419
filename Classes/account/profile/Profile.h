#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

class Api;
class AvatarModel;
class FriendModel;

// A player's profile as the game server sends it: one JSON object, replaced
// wholesale by every set or load, with its pictures reduced to file names.
// The getters never add members; a key that is absent, or of another type
// than the server sends, reads as "", 0 or false. Main thread only.
class Profile {
public:
    // The data-store item that remembers the level-up message was shown,
    // followed by the profile's id.
    static constexpr const char* kLevelUpMessageShownKey = "levelup_message_shown_";

    // An empty object; `load` calls through `api` (the process-wide facade
    // when none is given), which must outlive the profile.
    explicit Profile(Api& api);
    Profile();
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // A deep copy of the object, then its pictures reduced to file names and
    // `process`. Text that does not parse, a value that is not an object and
    // an empty object are logged and leave the profile as it was: a reply
    // without a profile must not wipe the player's.
    void set(const std::string& json);
    void set(const ApiObject& json);
    // Exactly the record's "id", "nickname", "image" and "level"; the flags
    // stay as they were.
    void set(const FriendModel& record);

    // Reloads the profile from the server ("getMyProfile") and downloads its
    // pictures not on disk yet; `ok` with null once all are there (during
    // the reply's handling when none is missing). A failed call calls `fail`
    // (may be empty) and the network-failure handling, as does a reply that
    // is not a profile; the profile then stays as it was. A failed picture
    // download never calls `ok`: it reaches the avatars' network-failure
    // listener, the profile already replaced.
    void load(const Callback& ok, const Callback& fail);

    // "image" and each of "customImages" become the text after their last "/".
    void changeImagesPathsToLocal();
    // Clears the level-up message item unless a level-up is active, and
    // takes the three flags from "zvModifiers" when it is present.
    void process();

    // The profile's JSON, sharing its document.
    const ApiObject& getData() const { return json_; }
    ApiObject getJSON() const { return json_; }
    // No "id", or a null one.
    bool isEmpty() const;

    std::string getId() const;
    std::string getNickname() const;
    std::string getAvatar() const;
    std::string getGameSpeed() const;
    int getLevel() const;
    int getTotalPoints() const;
    int getTriesLeft() const;
    int getHoursLeft() const;
    int getMinutesLeft() const;
    int getAuthLevel() const;
    std::string getLevelStr() const;
    std::string getTotalPointsStr() const;
    std::string getTriesLeftStr() const;
    std::string getHoursLeftStr() const;
    std::string getMinutesLeftStr() const;
    std::string getTriesLevelUpStr() const;
    std::string getHoursLevelUpStr() const;
    int getAnonymousGamesLimit() const;

    bool isLevelUpActive() const;
    void setLevelUpActive(bool active);
    bool isMaxPointsInLevelUpReached() const;
    bool getShowReviewRequest() const;
    // One level up, to 99 at most.
    void incLevel();

    bool isFBConnected() const;
    // Not a guest ("authLevel" not 0).
    bool isAuthorized() const;
    // Registered by e-mail, the address not verified yet ("authLevel" 1).
    bool isEmailVerificationRequired() const;
    // "authLevel" 1 when required, else 2 (never back to a guest).
    void setEmailVerificationRequired(bool required);
    bool isRegistrationRequired() const;
    bool isUserNameRequired() const;
    // A guest under the limits who has no quiz left in the period.
    bool isNeedShowHardLoginScreen() const;
    // Deep copies; an empty object when absent.
    ApiObject getLimitsInfo() const;
    ApiObject getStats() const;

    int getCopyCatCount() const;
    int getRemove2Count() const;
    int getDoubleDownCount() const;
    void setCopyCatCount(int count);
    void setRemove2Count(int count);
    void setDoubleDownCount(int count);

    // `out` becomes the texts of "customImages" when it is an array, else
    // stays as it was.
    void getCustomImages(std::vector<std::string>& out) const;

    bool isFirstStartWithGame() const { return firstStartWithGame_; }
    bool isWithoutPowerups() const { return withoutPowerups_; }
    bool isWithoutLevelUp() const { return withoutLevelUp_; }

    // The persisted data-store item of this profile's id; a profile without
    // an id has none. Written only when it changes.
    void setLevelUpMessageShown(bool shown);
    bool isLevelUpMessageShown() const;

    // Sends a new speed to the server ("setDefaultSpeed") and keeps it at
    // once, whatever becomes of the call; the same speed sends nothing.
    void setGameSpeed(std::string speed);

    // The members of "gaDimensions" and "firebaseUserProperties" as texts.
    std::unordered_map<std::string, std::string> getDimensionsMap() const;
    std::unordered_map<std::string, std::string> getFirebaseUserProperties() const;

private:
    // Whether the value may replace the profile: a non-empty object.
    static bool isProfile(const ApiObject& json);
    void take(const ApiObject& json);

    // Readers that add nothing: the member `key`, or `parent`'s member
    // `key`, null when absent.
    const rapidjson::Value* find(const char* key) const;
    const rapidjson::Value* find(const char* parent, const char* key) const;
    std::string text(const char* key) const;
    int number(const char* key) const;
    bool flag(const char* key) const;
    ApiObject copyOfObject(const char* key) const;
    std::unordered_map<std::string, std::string> textMap(const char* key) const;

    Api& api_;
    ApiObject json_;
    std::shared_ptr<AvatarModel> pictures_;
    bool firstStartWithGame_ = false;
    bool withoutPowerups_ = false;
    bool withoutLevelUp_ = false;
    // Replies that arrive after this profile is gone find it expired.
    std::shared_ptr<Profile*> self_;
};

}  // namespace zv
