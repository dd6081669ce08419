/*
 * Reads and writes single keys of one friend's JSON record and keeps no values of its own, so a
 * change made through another handle on the same record shows up in the next read.
 */
#include "account/friends/FriendModel.h"

namespace zv {

FriendModel::FriendModel() = default;

FriendModel::FriendModel(const ApiObject& data) : data_(data) {}

// Assigning to an ApiObject copies deeply, whereas the constructor above shares the record it is
// given. Later changes to `data` therefore do not reach this record.
void FriendModel::set(const ApiObject& data) { data_ = data; }

std::string FriendModel::getId() const { return data_["id"].getString(); }
std::string FriendModel::getNickname() const { return data_["userName"].getString(); }
std::string FriendModel::getFBName() const { return data_["fb_name"].getString(); }
std::string FriendModel::getEmail() const { return data_["email"].getString(); }
std::string FriendModel::getStatus() const { return data_["status"].getString(); }
std::string FriendModel::getAvatar() const { return data_["image"].getString(); }
void FriendModel::setAvatar(const std::string& avatar) { data_["image"] = avatar; }
int FriendModel::getLevel() const { return data_["level"].getInt(); }
std::string FriendModel::getLevelStr() const { return data_["level"].getString(); }
std::string FriendModel::getText() const { return data_["text"].getString(); }

std::string FriendModel::getNicknameAddition() const {
    const std::string fbName = getFBName();
    if (!fbName.empty()) return fbName;
    return getEmail();
}

}  // namespace zv
