/*
 * Runs the tips model against the fake game server and checks which tips it shows after loads,
 * removals, failed calls and a dismissal made offline. The fixture's load() drives the model and
 * leaves the outcome in ok and fail, while shown() reduces the tips to pairs that can be compared
 * whole. FeedLoggerCtrl is a singleton backed by a file, so it is reset around the tests, and a
 * reset in the middle of a test plays the part of a restart.
 */
#include "AccountFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/tips/TipsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zv::FeedLoggerCtrl;

class TipsModelTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        FeedLoggerCtrl::resetForTests();
    }
    void TearDown() override {
        FeedLoggerCtrl::resetForTests();
        AccountFixture::TearDown();
    }
    // (id, type code) of each tip, in order.
    static std::vector<std::pair<std::string, int>> shown(const zv::TipsModel& model) {
        std::vector<std::pair<std::string, int>> out;
        for (const zv::Tip& tip : model.getTips()) out.emplace_back(tip.getId(), tip.getType());
        return out;
    }
    // Zeroes both counters first, so a test reads the outcome of its latest load alone. The result
    // is true when either callback came, so the caller still has to check which one it was.
    bool load(zv::TipsModel& model) {
        ok = fail = 0;
        model.load([this](void*) { ++ok; }, [this](void*) { ++fail; });
        return waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(60)) && settle();
    }
    int ok = 0;
    int fail = 0;
};

using Shown = std::vector<std::pair<std::string, int>>;

TEST_F(TipsModelTest, LoadKeepsTheServersOrderUnknownTypesAndRepeatedIds) {
    zv::TipsModel model(api);
    ASSERT_TRUE(load(model));
    EXPECT_EQ(ok, 1);
    // The fifth tip keeps type code 0 although its type string is "poll", and id 3 appears twice
    // with types 3 and 1.
    EXPECT_EQ(shown(model), (Shown{{"1", 1}, {"2", 4}, {"3", 3}, {"4", 2}, {"5", 0}, {"3", 1}}));
    EXPECT_EQ(model.getTips()[4].getTypeString(), "poll");
    EXPECT_EQ(model.getTips()[0].getText(), "Answer fast: points fall with the time you take.");

    // Both tips of id 3 go together.
    model.removeTip(model.getTips()[2]);
    EXPECT_EQ(shown(model), (Shown{{"1", 1}, {"2", 4}, {"4", 2}, {"5", 0}}));

    // A dropped call keeps the previous tips and calls fail.
    ASSERT_TRUE(server.drop("Tips.getTips"));
    ASSERT_TRUE(load(model));
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(shown(model).size(), 4u);

    // An empty list empties the model and still calls ok; a reply that is no
    // list fails and keeps it.
    ASSERT_TRUE(server.reset());
    // An object that wraps a list is not itself a list, so this takes the fail path and the four
    // tips stay.
    ASSERT_TRUE(server.replyResult("Tips.getTips", R"({"tips":[]})", 1));
    ASSERT_TRUE(load(model));
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(shown(model).size(), 4u);
    ASSERT_TRUE(server.replyResult("Tips.getTips", "[]", 1));
    ASSERT_TRUE(load(model));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(model.getTips().empty());
}

TEST_F(TipsModelTest, ATipDismissedOfflineStaysHiddenAcrossARestartUntilTheLogSendsIt) {
    {
        zv::TipsModel model(api);
        ASSERT_TRUE(load(model));
        // Held as a separate object because the tip is dismissed and then used as the argument
        // that removes it from the model's own list.
        zv::Tip first = model.getTips()[0];
        ASSERT_TRUE(server.drop("Tips.dismissTip"));
        int dismissed = 0;
        first.dismiss([&dismissed](void*) { ++dismissed; });
        // Recorded before the server is asked.
        EXPECT_EQ(FeedLoggerCtrl::getInstance()->getTips(), (std::map<std::string, std::string>{{"1", "dismissTip"}}));
        model.removeTip(first);
        ASSERT_TRUE(waitFor([&] { return failures > 0; }, std::chrono::seconds(60)));
        ASSERT_TRUE(settle());
        pump();
        EXPECT_EQ(dismissed, 0);
    }
    // A new process: the server still lists the tip.
    FeedLoggerCtrl::resetForTests();
    ASSERT_TRUE(server.reset());
    zv::TipsModel model(api);
    ASSERT_TRUE(load(model));
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(shown(model).front().first, "2");
    // Six tips from the server less the logged id 1 leaves five.
    EXPECT_EQ(shown(model).size(), 5u);

    int sent = 0;
    FeedLoggerCtrl::getInstance()->sendLogs(api, [&sent](void*) { ++sent; }, {});
    ASSERT_TRUE(answered("Tips.dismissTip", 1));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(FeedLoggerCtrl::getInstance()->getTips().empty());
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(FeedLoggerCtrl::kFileName), R"({"gameModels":[],"tips":[]})");
    // The log is empty by now, so it no longer holds an entry that could hide tip 1 from this
    // load.
    ASSERT_TRUE(load(model));
    EXPECT_EQ(shown(model).front().first, "2");
}

}  // namespace
