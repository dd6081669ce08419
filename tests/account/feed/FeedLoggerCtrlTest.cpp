/*
 * Tests the record of dismissed tips and declined games that is kept on disk until the server has
 * been told. Adding a record saves the file at once and hides the tip or game; sendLogs sends the
 * tips and then the games, and takes out those that were answered. The controller is a singleton,
 * so the fixture resets it around each test, and a reset after writing the file stands for the
 * start of a new process. Commands are checked against the kind of record both when the file is
 * read and when one is added.
 */
#include "AccountFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/tips/Tip.h"
#include "game/games/GameModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zv::FeedLoggerCtrl;

class FeedLoggerCtrlTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The singleton outlives a single test, so whatever an earlier one left in memory is
        // dropped here and again in TearDown.
        FeedLoggerCtrl::resetForTests();
    }
    void TearDown() override {
        FeedLoggerCtrl::resetForTests();
        AccountFixture::TearDown();
    }
    FeedLoggerCtrl* feed() { return FeedLoggerCtrl::getInstance(); }
    std::string file() { return zv::Files::getInstance()->readStringFromFile(FeedLoggerCtrl::kFileName); }
    zv::Tip tip(const std::string& id) {
        zv::Tip made;
        zv::ApiObject data;
        // The id is pasted into the JSON as it stands, so it must not contain quotes or
        // backslashes. The same holds for game() below.
        data.parseJSON(R"({"id":")" + id + R"(","type":"info","text":"t"})");
        made.setData(data);
        return made;
    }
    zv::GameModel game(const std::string& id) {
        zv::GameModel made(api);
        zv::ApiObject record;
        record.parseJSON(R"({"id":")" + id + R"(","stage":"challenged","friend":{"id":"p101"}})");
        made.setGameData(record);
        return made;
    }
    // A process that starts with this file.
    void startWith(const std::string& text) {
        writeFile(FeedLoggerCtrl::kFileName, text);
        // The reset has to follow the write, so that the next use of the singleton reads the new
        // file.
        FeedLoggerCtrl::resetForTests();
    }
    // GoogleTest makes a new fixture for each test, so both counters start at zero. okCb() and
    // failCb() hold this and count here.
    int ok = 0;
    int fail = 0;
    zv::Callback okCb() {
        return [this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++ok;
        };
    }
    zv::Callback failCb() {
        return [this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++fail;
        };
    }
};

TEST_F(FeedLoggerCtrlTest, AStoredDismissalHidesTheTipAndIsSentNext) {
    startWith(R"({"gameModels":[],"tips":[{"id":"7","command":"dismissTip"}]})");
    EXPECT_TRUE(feed()->isTipRemoved(tip("7")));
    EXPECT_FALSE(feed()->isTipRemoved(tip("8")));
    feed()->sendLogs(api, okCb(), failCb());
    ASSERT_TRUE(answered("Tips.dismissTip", 1));
    const auto sent = server.requests("Tips.dismissTip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find(R"("id":"7")"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find(R"("sid":")" + sid + "\""), std::string::npos) << sent[0].body;
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    // The answered record is taken out of the file, and both arrays stay in it even when they are
    // empty.
    EXPECT_EQ(file(), R"({"gameModels":[],"tips":[]})");
}

TEST_F(FeedLoggerCtrlTest, RecordsStandInByteOrderOfIdsAndARepeatReplacesTheCommand) {
    // Byte order puts digits before capitals and capitals before small letters, so b, B, 10 are
    // saved as 10, B, b. In the same way "g10" stands before "g9", because '1' is below '9'.
    feed()->addTip("b", "dismissTip");
    feed()->addTip("B", "dismissTip");
    feed()->addTip("10", "dismissTip");
    feed()->addGameModel("g9", "declineGame");
    feed()->addGameModel("g10", "declineGame");
    feed()->addGameModel("g9", "dismiss");
    EXPECT_EQ(file(), R"({"gameModels":[{"id":"g10","command":"declineGame"},{"id":"g9","command":"dismiss"}],)"
                      R"("tips":[{"id":"10","command":"dismissTip"},{"id":"B","command":"dismissTip"},)"
                      R"({"id":"b","command":"dismissTip"}]})");
    // A new process reads the same records.
    FeedLoggerCtrl::resetForTests();
    EXPECT_EQ((feed()->getGameModels()), (std::map<std::string, std::string>{{"g10", "declineGame"}, {"g9", "dismiss"}}));
    EXPECT_TRUE(feed()->isGameRemoved(game("g9")));
    EXPECT_FALSE(feed()->isGameRemoved(game("g1")));
    // Erasing what is not there writes nothing.
    ASSERT_TRUE(zv::Files::getInstance()->removeFile(FeedLoggerCtrl::kFileName));
    // The file was just deleted, so a save would bring it back. Its absence afterwards shows that
    // a removal without a match skips the save.
    feed()->removeTip("nope");
    feed()->removeGameModel("nope");
    EXPECT_FALSE(onDisk(FeedLoggerCtrl::kFileName));
}

TEST_F(FeedLoggerCtrlTest, OnlyTheServersOwnCommandsAreReadOrRecorded) {
    struct Case {
        const char* file;
        std::map<std::string, std::string> tips;
        std::map<std::string, std::string> games;
    };
    // The two lists allow different commands: "declineGame" is refused for a tip and
    // "deleteAccount" for a game. A bad entry is passed over alone, so tip 2 and game g2 stay
    // while their neighbours go. A bare number, an entry without a command, an id that is no text,
    // a list that is no array and broken or empty text all yield no records.
    const Case cases[] = {
        {R"({"gameModels":[{"id":"g1","command":"deleteAccount"},{"id":"g2","command":"dismiss"}],)"
         R"("tips":[{"id":"1","command":"declineGame"},{"id":"2","command":"dismissTip"}]})",
         {{"2", "dismissTip"}},
         {{"g2", "dismiss"}}},
        {R"({"gameModels":[7,{"id":"g3"},{"id":["x"],"command":"dismiss"}],"tips":"none"})", {}, {}},
        {"{not json", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        startWith(c.file);
        EXPECT_EQ(feed()->getTips(), c.tips);
        EXPECT_EQ(feed()->getGameModels(), c.games);
    }
    // The last case started with an empty file, so both maps were empty before these two calls and
    // have to remain so.
    feed()->addTip("3", "logout");
    feed()->addGameModel("g4", "dismissTip");
    EXPECT_TRUE(feed()->getTips().empty());
    EXPECT_TRUE(feed()->getGameModels().empty());
    EXPECT_TRUE(log().contains("dropped"));
}

TEST_F(FeedLoggerCtrlTest, SendLogsSendsTipsThenGamesAndAFailureKeepsOnlyItsRecord) {
    feed()->addTip("1", "dismissTip");
    feed()->addTip("2", "dismissTip");
    feed()->addGameModel("g5", "declineGame");
    // The game's call never gets an answer, through every try.
    ASSERT_TRUE(server.drop("GameWithFriend.declineGame"));
    feed()->sendLogs(api, okCb(), failCb());
    // The long limit leaves room for the repeated tries of the dropped call before fail is called.
    ASSERT_TRUE(waitFor([&] { return fail > 0; }, std::chrono::seconds(60)));
    ASSERT_TRUE(answered("Tips.dismissTip", 2));
    std::vector<std::string> order;
    for (const auto& request : server.requests())
        if (request.target == "Tips.dismissTip" || request.target == "GameWithFriend.declineGame")
            order.push_back(request.target);
    // At least three, not exactly three: the dropped game call may be tried several times, and
    // each try adds an entry behind the two tips.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "Tips.dismissTip");
    EXPECT_EQ(order[1], "Tips.dismissTip");
    EXPECT_EQ(order[2], "GameWithFriend.declineGame");
    const auto declined = server.requests("GameWithFriend.declineGame");
    EXPECT_NE(declined[0].body.find(R"("idGame":"g5")"), std::string::npos) << declined[0].body;
    // One failed call makes the whole send a failure: fail runs once and ok not at all, although
    // both tips went through. Their records are gone, and g5 alone remains for the next send.
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(file(), R"({"gameModels":[{"id":"g5","command":"declineGame"}],"tips":[]})");
}

TEST_F(FeedLoggerCtrlTest, NothingPendingCallsOkWithoutACall) {
    // With no records there is nothing to wait for, so ok has run before sendLogs returns. The
    // settling below shows that no request was on its way either.
    feed()->sendLogs(api, okCb(), failCb());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
