/*
 * Tests how the friends list is edited in memory, with no server behind it. A table gives a
 * starting list as JSON, one edit and the expected list, written as id and name so that both order
 * and content are compared. The tests after it look at ownership: records put into the list or
 * looked up in it are copies, whereas a copy-constructed FriendModel shares its JSON with its
 * source.
 */
#include "account/friends/FriendModel.h"
#include "account/friends/FriendsModel.h"
#include "api/Api.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zv::FriendModel;
using zv::FriendsModel;

// Takes raw JSON, so a test can pass keys of unusual types, such as a number as id or null as
// status.
FriendModel record(const std::string& json) {
    zv::ApiObject data;
    data.parseJSON(json);
    return FriendModel(data);
}

// The list as "id:userName" texts.
std::vector<std::string> listed(FriendsModel& friends) {
    std::vector<std::string> out;
    for (const FriendModel& f : friends.getFriends()) out.push_back(f.getId() + ":" + f.getNickname());
    return out;
}

struct EditRow {
    const char* name;
    const char* start;  // the list, as JSON
    std::function<void(FriendsModel&)> edit;
    std::vector<std::string> after;
};

void PrintTo(const EditRow& row, std::ostream* out) { *out << row.name; }

const char* kThree = R"([{"id":"1","userName":"a"},{"id":"2","userName":"b"},{"id":"3","userName":"c"}])";
// Id 1 stands twice, and the edits treat that differently: addFriendFront drops both old entries,
// addFriend changes the first and leaves the second, and removeFriendId erases both.
const char* kTwice = R"([{"id":"1","userName":"a"},{"id":"2","userName":"b"},{"id":"1","userName":"a2"}])";

// putFriendToFront works only on an id already listed: 3 in {1, 2, 3} gives {3:n, 1:a, 2:b}, while
// 9 changes nothing. addFriendFront inserts either way, and addFriend appends an unknown id. set()
// keeps the old list when the JSON is no array. Ids are compared as whole texts, so removing "1"
// leaves 12 in place.
const EditRow kEditRows[] = {
    {"AddFrontOfAnIdHeldTwice", kTwice, [](FriendsModel& f) { f.addFriendFront(record(R"({"id":"1","userName":"n"})")); },
     {"1:n", "2:b"}},
    {"AddFrontOfANewId", kThree, [](FriendsModel& f) { f.addFriendFront(record(R"({"id":"9","userName":"n"})")); },
     {"9:n", "1:a", "2:b", "3:c"}},
    {"AddKeepsThePlace", kThree, [](FriendsModel& f) { f.addFriend(record(R"({"id":"2","userName":"n"})")); },
     {"1:a", "2:n", "3:c"}},
    {"AddOfAnIdHeldTwiceChangesTheFirst", kTwice,
     [](FriendsModel& f) { f.addFriend(record(R"({"id":"1","userName":"n"})")); }, {"1:n", "2:b", "1:a2"}},
    {"AddOfANewIdAppends", kThree, [](FriendsModel& f) { f.addFriend(record(R"({"id":"9","userName":"n"})")); },
     {"1:a", "2:b", "3:c", "9:n"}},
    {"PutTheLastToFront", kThree, [](FriendsModel& f) { f.putFriendToFront(record(R"({"id":"3","userName":"n"})")); },
     {"3:n", "1:a", "2:b"}},
    {"PutAMissingIdToFront", kThree,
     [](FriendsModel& f) { f.putFriendToFront(record(R"({"id":"9","userName":"n"})")); }, {"1:a", "2:b", "3:c"}},
    {"RemoveAMissingId", kThree, [](FriendsModel& f) { f.removeFriendId("9"); }, {"1:a", "2:b", "3:c"}},
    {"RemoveEveryMatch", kTwice, [](FriendsModel& f) { f.removeFriendId("1"); }, {"2:b"}},
    {"IdsAreWholeTexts", R"([{"id":12,"userName":"a"},{"id":"1","userName":"b"}])",
     [](FriendsModel& f) { f.removeFriendId("1"); }, {"12:a"}},
    {"SetReplacesTheList", kThree, [](FriendsModel& f) { f.set(R"([{"id":"5","userName":"e"}])"); }, {"5:e"}},
    {"SetOfNoListKeepsIt", kThree, [](FriendsModel& f) { f.set(R"({"id":"5"})"); }, {"1:a", "2:b", "3:c"}},
};

class FriendsListEditsTest : public testing_support::EngineFixture, public testing::WithParamInterface<EditRow> {
protected:
    // Held by the fixture, so it outlives the list that the test body builds on it.
    zv::Api api;
};

TEST_P(FriendsListEditsTest, EditsTheListInPlace) {
    const EditRow& row = GetParam();
    // No games model is given, as the edits in the table do without one.
    FriendsModel friends(api, nullptr);
    friends.set(row.start);
    row.edit(friends);
    EXPECT_EQ(listed(friends), row.after);
}

INSTANTIATE_TEST_SUITE_P(Rows, FriendsListEditsTest, testing::ValuesIn(kEditRows),
                         [](const testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

using FriendsListTest = testing_support::EngineFixture;

TEST_F(FriendsListTest, InsertedRecordsAreCopiesAndLookupsHandOutCopies) {
    zv::Api api;
    FriendsModel friends(api, nullptr);
    friends.set(kThree);
    FriendModel mine = record(R"({"id":"3","userName":"n"})");
    friends.putFriendToFront(mine);
    friends.addFriend(record(R"({"id":"7","userName":"s"})"));
    // Changed after the insert: if the list shared its JSON with this record, the first entry's
    // avatar would now read "changed.png".
    mine.setAvatar("changed.png");
    EXPECT_EQ(friends.getFriends()[0].getAvatar(), "");

    FriendModel copy = friends.getFriendById("2");
    EXPECT_EQ(copy.getNickname(), "b");
    // Only the copy changes, so a new lookup of the same id still finds an empty avatar. An edit
    // meant for the list has to go through one of the list's own methods.
    copy.setAvatar("other.png");
    EXPECT_EQ(friends.getFriendById("2").getAvatar(), "");
    // An unknown id gives a record with an empty id and no error, so a caller has to look at the
    // id or ask hasFriend() first.
    EXPECT_TRUE(friends.getFriendById("9").getId().empty());
    EXPECT_TRUE(friends.hasFriend("7"));
    EXPECT_FALSE(friends.hasFriend("9"));
    // Checked ahead of the call with an unknown id, to show that the message comes from that call
    // and not from the earlier move of id 3.
    EXPECT_FALSE(log().contains("Assertion failed: FriendsModel::putFriendToFront"));
    friends.putFriendToFront(record(R"({"id":"9"})"));
    EXPECT_TRUE(log().contains("Assertion failed: FriendsModel::putFriendToFront"));
}

TEST_F(FriendsListTest, ARecordReadsItsKeysAndSharesItsJsonWithCopies) {
    FriendModel f = record(R"({"id":42,"userName":"Ada","fb_name":"","email":"ada@example.org","status":null,)"
                           R"("image":"https://h/ada.jpg","level":"7","text":"hi"})");
    // Values are converted on reading: the number 42 becomes the text "42", a null status becomes
    // empty text, and the level "7" is available both as a number and as text.
    EXPECT_EQ(f.getId(), "42");
    EXPECT_EQ(f.getStatus(), "");
    // The addition prefers fb_name and falls back to the e-mail when that name is empty, as it is
    // here. With both empty it is empty too.
    EXPECT_EQ(f.getNicknameAddition(), "ada@example.org");
    EXPECT_EQ(f.getLevel(), 7);
    EXPECT_EQ(f.getLevelStr(), "7");
    EXPECT_EQ(f.getText(), "hi");
    // Copy construction shares the JSON, so a change through shared shows in f. Assignment below
    // behaves differently: f keeps "ada.jpg" after assigned is set to "other.jpg".
    FriendModel shared(f);
    shared.setAvatar("ada.jpg");
    EXPECT_EQ(f.getAvatar(), "ada.jpg");
    FriendModel assigned;
    assigned = f;
    assigned.setAvatar("other.jpg");
    EXPECT_EQ(f.getAvatar(), "ada.jpg");

    EXPECT_EQ(record(R"({"fb_name":"Ada Lind","email":"a@b.c"})").getNicknameAddition(), "Ada Lind");
    EXPECT_EQ(record(R"({"fb_name":"","email":""})").getNicknameAddition(), "");
    EXPECT_EQ(record(R"({"status":"friendAccept"})").getStatus(), FriendModel::kAccept);
    FriendModel bare;
    EXPECT_EQ(bare.getStatus(), "");
    // The key itself exists in a record made without data; the empty text from getStatus() alone
    // would not show that.
    EXPECT_TRUE(bare.getData().hasMemeber("status"));
}

}  // namespace
