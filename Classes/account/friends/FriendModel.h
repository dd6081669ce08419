#pragma once

#include "core/json/ApiObject.h"

#include <string>

namespace zv {

// One friend or invitation: a handle on one JSON record of "getFriendList".
// Copies share the record; assignment and set copy it deeply. Reading a key
// that is absent adds it as null.
class FriendModel {
public:
    // "status" of an invitation the player sent, not answered yet.
    static constexpr const char* kAwaitingResponse = "friendAwaitingResponse";
    // "status" of an invitation from the other player.
    static constexpr const char* kAccept = "friendAccept";

    FriendModel();
    // Shares `data`.
    FriendModel(const ApiObject& data);
    FriendModel(const FriendModel& other) = default;
    FriendModel& operator=(const FriendModel& other) = default;

    const ApiObject& getData() const { return data_; }
    void set(const ApiObject& data);

    std::string getId() const;
    std::string getNickname() const;
    std::string getFBName() const;
    std::string getEmail() const;
    // "" for an accepted friend (null or absent).
    std::string getStatus() const;
    // The picture's URL, or its file name once the list has been loaded.
    std::string getAvatar() const;
    void setAvatar(const std::string& avatar);
    int getLevel() const;
    std::string getLevelStr() const;
    std::string getText() const;
    // "fb_name" when set, else "email" when set, else "".
    std::string getNicknameAddition() const;

private:
    // Assignment copies deeply (ApiObject's own assignment).
    ApiObject data_;
};

}  // namespace zv
