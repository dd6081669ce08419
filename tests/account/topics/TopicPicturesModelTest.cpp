/*
 * Checks where the topic pictures come from: a stored file when it holds a list, otherwise one
 * call to the server whose answer is cut to 25 URLs and stored. A table of rows varies the file
 * and the answer, and each row then loads a second model to prove that the stored list is enough.
 * The separate tests cover an answer that is no list, a dropped call and a reply that arrives
 * after the model is destroyed. They differ in whether the callback runs, which is why the calls
 * are counted.
 */
#include "AccountFixture.h"

#include "account/topics/TopicPicturesModel.h"
#include "core/config/Files.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using account_test::AccountFixture;
using zv::TopicPicturesModel;


// One case of the table: what is on disk and what the server would say, then what the load must do
// with them.
struct Row {
    const char* name;
    // No value means no file is written. The word "three" is replaced by the JSON of three URLs in
    // the test, and other text is written as it stands, broken JSON included.
    std::optional<std::string> stored;  // the file before load
    int answered;                       // URLs the server answers with; -1: the server's own thirty
    bool asks;
    int kept;                           // URLs in the list, the vector and the file
    bool short_;                        // the error line on a short list
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Forty answered URLs are cut to 25, while ten or none are kept as they are with the error line. A
// stored empty list counts as a list, so it is not asked for again, but a broken file or a bare
// string is.
const Row kRows[] = {
    {"NoFileTheServersThirty", std::nullopt, -1, true, 25, false},
    {"NoFileForty", std::nullopt, 40, true, 25, false},
    {"NoFileExactlyTwentyFive", std::nullopt, 25, true, 25, false},
    {"NoFileTenKeptWithTheErrorLine", std::nullopt, 10, true, 10, true},
    {"NoFileEmptyAnswerIsKept", std::nullopt, 0, true, 0, true},
    {"FilePresent", "three", 0, false, 3, false},
    {"EmptyListStored", "[]", 0, false, 0, false},
    {"CorruptFile", R"(["https://h/t1.jpg",)", -1, true, 25, false},
    {"FileHoldsAString", R"("https://h/t1.jpg")", -1, true, 25, false},
};

class TopicPicturesTest : public AccountFixture, public testing::WithParamInterface<Row> {
protected:
    // Pads numbers below ten, so the names run topic-01.jpg, topic-09.jpg, topic-10.jpg.
    std::vector<std::string> topics(int n) const {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(picture((i < 10 ? "topic-0" : "topic-") + std::to_string(i) + ".jpg"));
        return out;
    }
    // Built with ApiObject so that the text can be compared exactly with what the model wrote to
    // its file.
    static std::string json(const std::vector<std::string>& list) {
        zv::ApiObject array;
        array.setArray();
        for (const auto& url : list) array.pushBack(url);
        return array.getJSONString();
    }
};

TEST_P(TopicPicturesTest, ReadsTheFileOrAsksTheServerOnce) {
    const Row& row = GetParam();
    const std::vector<std::string> three = {"https://h/t1.jpg", "https://h/t2.jpg", "https://h/t3.jpg"};
    if (row.stored) writeFile(TopicPicturesModel::kFileName, *row.stored == "three" ? json(three) : *row.stored);
    // Zero sets up an empty list, whereas -1 sets up nothing and leaves the server its own answer.
    if (row.answered >= 0) {
        ASSERT_TRUE(server.replyResult("GameWithFriend.getTopicPictures", json(topics(row.answered))));
    }
    TopicPicturesModel model(api);
    int calls = 0;
    model.load([&calls](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++calls;
    });
    // With a usable file the callback runs inside load(), before it returns. When the server has
    // to be asked it must not have run yet.
    EXPECT_EQ(calls, row.asks ? 0 : 1);
    if (row.asks) {
        ASSERT_TRUE(answered("GameWithFriend.getTopicPictures", 1));
    }
    ASSERT_TRUE(settle());
    pump();
    // Checked again after everything has settled, to catch a second callback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.count("GameWithFriend.getTopicPictures"), row.asks ? 1u : 0u);

    // A row that asks expects the first URLs of the answer, in order, so a cut from 40 to 25 must
    // drop the tail.
    const std::vector<std::string> expected =
        row.asks ? topics(row.kept) : (*row.stored == "three" ? three : std::vector<std::string>{});
    EXPECT_EQ(model.getURL(), expected);
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(TopicPicturesModel::kFileName), json(expected));
    EXPECT_EQ(log().contains("topic pictures, 25 expected"), row.short_);

    // Later starts read the file and never ask again.
    server.reset();
    TopicPicturesModel later(api);
    calls = 0;
    // No wait follows, since the list comes from the file. This holds for the rows with ten or no
    // URLs too: a short list is not fetched again.
    later.load([&calls](void*) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(later.getURL(), expected);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("GameWithFriend.getTopicPictures"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, TopicPicturesTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The callback reports that the load ended, not that it brought pictures: here it runs with an
// empty list and no file content.
TEST_F(AccountFixture, ATopicAnswerThatIsNoListStoresNothingAndStillCallsBack) {
    ASSERT_TRUE(server.replyResult("GameWithFriend.getTopicPictures", R"({"pictures":[]})"));
    TopicPicturesModel model(api);
    int calls = 0;
    model.load([&calls](void*) { ++calls; });
    ASSERT_TRUE(answered("GameWithFriend.getTopicPictures", 1));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(model.getURL().empty());
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(TopicPicturesModel::kFileName), "");
}

TEST_F(AccountFixture, AFailedTopicCallCallsNothingAndTheNextLoadAsksAgain) {
    ASSERT_TRUE(server.drop("GameWithFriend.getTopicPictures"));
    int calls = 0;
    {
        TopicPicturesModel model(api);
        model.load([&calls](void*) { ++calls; });
        // The callback does not come for a dropped call, so the wait is on the fixture's failure
        // count instead.
        ASSERT_TRUE(waitFor([this] { return failures > 0; }, std::chrono::seconds(30)));
        ASSERT_TRUE(settle());
        pump();
    }
    EXPECT_EQ(calls, 0);
    server.reset();
    // A fresh model, with nothing stored by the failed one, has to go to the server and gets the
    // 25 pictures.
    TopicPicturesModel model(api);
    model.load([&calls](void*) { ++calls; });
    ASSERT_TRUE(answered("GameWithFriend.getTopicPictures", 1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model.getURL().size(), 25u);
}

TEST_F(AccountFixture, ATopicReplyAfterTheModelIsGoneIsDropped) {
    ASSERT_TRUE(server.hold("GameWithFriend.getTopicPictures"));
    // Declared outside the block so that a late callback would still have a live counter to write
    // to.
    int calls = 0;
    {
        TopicPicturesModel model(api);
        model.load([&calls](void*) { ++calls; });
        ASSERT_TRUE(waitForRequests("GameWithFriend.getTopicPictures", 1));
    }
    // One held reply is let go after the model's block has ended. Neither the callback nor the
    // file may show a trace of it.
    EXPECT_EQ(server.release("GameWithFriend.getTopicPictures"), 1);
    ASSERT_TRUE(answered("GameWithFriend.getTopicPictures", 1));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(TopicPicturesModel::kFileName), "");
}

}  // namespace
