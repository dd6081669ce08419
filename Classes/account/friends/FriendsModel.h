#pragma once

#include "account/friends/FriendModel.h"
#include "account/friends/GamesReload.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;
class AvatarModel;

// The player's friends and invitations in display order, with their
// pictures downloaded into the writable folder. Records are matched by
// their "id" text. Server answers that report a code hand callbacks a
// pointer to that int, valid during the call. Main thread only.
class FriendsModel {
public:
    // `games` is the current-games list that adding a friend reloads; it
    // must outlive this model.
    FriendsModel(Api& api, GamesReload* games);
    FriendsModel();
    ~FriendsModel();
    FriendsModel(const FriendsModel&) = delete;
    FriendsModel& operator=(const FriendsModel&) = delete;

    void setGamesModel(GamesReload* games) { games_ = games; }

    // The list becomes a deep copy of the JSON array's records.
    void set(const std::string& json);
    std::vector<FriendModel>& getFriends() { return friends_; }
    // A deep copy of the first record with that id; an empty record when none.
    FriendModel getFriendById(const std::string& id) const;
    bool hasFriend(const std::string& id) const;
    // Drops every record with that id, then puts a copy first.
    void addFriendFront(const FriendModel& record);
    void removeFriendId(const std::string& id);
    // The first record with that id takes a copy of this one's data in its
    // place; without one a copy goes last.
    void addFriend(const FriendModel& record);
    // The first record with that id gives its place to a copy at the front;
    // without one nothing changes.
    void putFriendToFront(const FriendModel& record);

    // Reloads the list; `done` with null once every picture is on disk.
    void loadFriends(const Callback& done);
    // `ok` with null once the new friends (with their pictures) and the
    // current games are in; `fail` with the refusal's code.
    void addFriendWithEmail(const std::string& email, const Callback& ok, const Callback& fail);
    void addFriendWithNickname(const std::string& userName, const Callback& ok, const Callback& fail);
    // Brings the player's Facebook friends in: `first` (code 1, friends
    // joined), `second` (2, nothing changed), `third` (0, or a failed
    // Facebook log-in with null). Code 3, an expired token, logs in with
    // Facebook again once and retries; a second 3 gives `third` null.
    void refereshFbFriends(const std::string& accessToken, const Callback& first, const Callback& second,
                           const Callback& third);
    // Answers to an invitation; `done` with the reply's code. Withdraw,
    // accept and decline remove the record whatever the code.
    void withdrawInvitation(const FriendModel& record, const Callback& done);
    void acceptInvitation(const FriendModel& record, const Callback& done);
    void declineInvitation(const FriendModel& record, const Callback& done);
    void dismissInvitation(const FriendModel& record, const Callback& done);
    void removeInvitation(const FriendModel& record, const Callback& done);

private:
    void onFriendList(const ApiObject& result, const Callback& done);
    void addFriendBy(const char* key, const std::string& value, const Callback& ok, const Callback& fail);
    void refresh(const std::string& accessToken, const Callback& first, const Callback& second,
                 const Callback& third, bool relogged);
    void answerInvitation(const char* method, const FriendModel& record, bool removes, const Callback& done);
    std::vector<FriendModel>::iterator findFirst(const std::string& id);

    Api& api_;
    GamesReload* games_;
    std::vector<FriendModel> friends_;
    std::shared_ptr<AvatarModel> avatars_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<FriendsModel*> self_;
};

}  // namespace zv
