/*
 * Drives the avatar model against a scripted server, first its picture downloads and then the
 * default-avatar list. The download tests share one ordered event log in which the ok callback,
 * the fail callback and the network-fail listener each leave a word, so a single comparison shows
 * which of them ran, how often and in what order. The list tests run a table of starting files and
 * server replies, compare the kept file with the list in memory, and then start the model again on
 * what was kept. Replies come asynchronously, so the tests wait and settle before they count.
 */
#include "AccountFixture.h"

#include "account/avatars/AvatarModel.h"
#include "core/config/Files.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using account_test::AccountFixture;
using zv::AvatarModel;

class AvatarDownloadTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The listener is set on the class, not on one model, and writes into the same log as the
        // callbacks of update(). That makes the order between "fail" and "listener" visible.
        AvatarModel::setNetworkFailListener([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            events.push_back("listener");
        });
    }

    // Starts the download; "ok-at-once" when ok came before it returned.
    void update(const std::vector<std::string>& urls) {
        // Cleared before the call and set after it, so a callback that runs inside
        // updateCustomImagesAsync still sees false and is logged as "ok-at-once".
        returned = false;
        model->updateCustomImagesAsync(
            urls,
            [this](void* argument) {
                EXPECT_EQ(argument, nullptr);
                events.push_back(returned ? "ok" : "ok-at-once");
            },
            [this](void* argument) {
                EXPECT_EQ(argument, nullptr);
                events.push_back("fail");
            });
        returned = true;
    }
    bool finished() {
        // A "fail" is not the end, as the listener's word follows it. The wait goes on while
        // "fail" stands last and ends on {"ok"} or {"fail", "listener"}.
        return waitFor([this] { return !events.empty() && events.back() != "fail"; }, std::chrono::seconds(30));
    }

    void TearDown() override {
        // Members are destroyed only after TearDown has run, so the model is let go by hand before
        // the base fixture is taken down.
        model.reset();
        AccountFixture::TearDown();
    }

    std::shared_ptr<AvatarModel> model = AvatarModel::create();
    std::vector<std::string> events;
    bool returned = false;
};

TEST_F(AvatarDownloadTest, NeighbouringRepeatsCollapseAndTheLaterRepeatStays) {
    const std::string a = picture("anna.jpg");
    const std::string b = picture("bert.png");
    // Only neighbours are folded: {a, a, b, a} becomes {a, b, a}, which gives two requests for
    // anna.jpg and one for bert.png.
    update({a, a, b, a});
    ASSERT_TRUE(finished());
    // Settling and pumping after the first event gives a second, unwanted "ok" the time to arrive
    // before the log is compared.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
    std::vector<std::string> paths = pictureRequests();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{picturePath("anna.jpg"), picturePath("anna.jpg"), picturePath("bert.png")}));
    EXPECT_TRUE(onDisk("anna.jpg"));
    EXPECT_TRUE(onDisk("bert.png"));
    EXPECT_EQ(model->resolveAvatarPath(a), engine::FileUtils::getInstance()->getWritablePath() + "anna.jpg");
}

TEST_F(AvatarDownloadTest, BareNamesEmptyTextAndPicturesOnDiskAreNotFetched) {
    // Another URL with the same last part names the same file.
    writeFile("cara.jpg", "kept");
    // Of the four entries only emil.jpg leads to a request: the first is a name without a URL, the
    // second is empty, and cara.jpg is on disk already.
    update({"dora.jpg", "", server.url("/pictures/ipad/cara.jpg"), picture("emil.jpg")});
    ASSERT_TRUE(finished());
    ASSERT_TRUE(settle());
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{picturePath("emil.jpg")});
    EXPECT_FALSE(onDisk("dora.jpg"));
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile("cara.jpg"), "kept");
}

TEST_F(AvatarDownloadTest, NothingToFetchCallsOkBeforeReturning) {
    writeFile("cara.jpg", "kept");
    // Three ways of having nothing to fetch: no entries, entries that name no download, and a
    // picture already on disk. The log is cleared for each round, so each must leave its own
    // "ok-at-once".
    for (const auto& urls : std::vector<std::vector<std::string>>{{}, {"", "dora.jpg"}, {picture("cara.jpg")}}) {
        events.clear();
        update(urls);
        EXPECT_EQ(events, std::vector<std::string>{"ok-at-once"});
    }
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pictureRequests().empty());
    // A URL that ends in a slash has an empty last part, so what remains is the writable directory
    // alone.
    EXPECT_EQ(model->resolveAvatarPath("https://127.0.0.1/dir/"), engine::FileUtils::getInstance()->getWritablePath());
}

TEST_F(AvatarDownloadTest, AMissingPictureCallsFailThenTheListenerAndNeverOk) {
    update({picture("fred.jpg"), picture("gone_max-iphone4s.jpg")});
    // Waits for two events because the failure leaves both "fail" and "listener". The good picture
    // in the same batch must not add an "ok" afterwards, hence the settling before the comparison.
    ASSERT_TRUE(waitFor([this] { return events.size() >= 2; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"fail", "listener"}));
    EXPECT_FALSE(onDisk("gone_max-iphone4s.jpg"));
}

TEST_F(AvatarDownloadTest, AFailureWithoutCallbacksStillReachesTheListener) {
    // Both callbacks are empty, which shows that the listener does not depend on a fail callback
    // being given.
    model->updateCustomImagesAsync({picture("gone_max-iphone4s.jpg")}, {}, {});
    ASSERT_TRUE(waitFor([this] { return !events.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(events, std::vector<std::string>{"listener"});
}

TEST_F(AvatarDownloadTest, ACancelledDownloadCallsNeither) {
    const std::string path = picturePath("hana.jpg");
    // Holding the answer keeps the download in flight, so the cancel falls between the request and
    // its reply.
    ASSERT_TRUE(server.hold(path));
    update({picture("hana.jpg")});
    ASSERT_TRUE(waitForRequests(path, 1));
    model->cancelLoading();
    // Zero is accepted as well: whether the held request is still there after the cancel is left
    // open.
    EXPECT_GE(server.release(path), 0);
    ASSERT_TRUE(settle());
    pump();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(onDisk("hana.jpg"));
}

TEST_F(AvatarDownloadTest, BackgroundLoadIsTheDownloadersSwitch) {
    EXPECT_FALSE(model->isBackgroundLoad());
    model->setBackgroundLoad(true);
    EXPECT_TRUE(model->isBackgroundLoad());
    update({picture("ines.jpg")});
    ASSERT_TRUE(finished());
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
}

// The default-avatar list kept in "avatar_url".
struct CachedRow {
    const char* name;
    std::optional<std::string> stored;      // the file before init
    std::optional<std::string> reply;       // a scripted result; none: the server's six
    bool asks;                              // one "getDefaultAvatars" call
    std::optional<std::string> storedAfter; // the file after; none: the server's list
    // Length of the list in memory after the first init. A second init on an empty file is
    // expected to give 6 instead.
    size_t urls;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const CachedRow& row, std::ostream* out) { *out << row.name; }

// A file that parses to a list is used as it is, even "[]", and no call is made. An absent file,
// cut-off JSON or an object at the top leads to the server. A list in the answer is stored, also
// when empty, while {"code":1} is no list and leaves both the file and the memory empty.
const CachedRow kCachedRows[] = {
    {"NoFile", std::nullopt, std::nullopt, true, std::nullopt, 6},
    {"NoFileEmptyAnswerIsKept", std::nullopt, "[]", true, "[]", 0},
    {"FilePresent", R"(["https://h/a.png","https://h/b.png"])", std::nullopt, false,
     R"(["https://h/a.png","https://h/b.png"])", 2},
    {"EmptyListStored", "[]", std::nullopt, false, "[]", 0},
    {"CorruptFile", R"(["https://h/a.png)", std::nullopt, true, std::nullopt, 6},
    {"FileHoldsAnObject", R"({"urls":["https://h/a.png"]})", std::nullopt, true, std::nullopt, 6},
    {"AnswerIsNoList", std::nullopt, R"({"code":1})", true, "", 0},
};

class AvatarListTest : public AccountFixture, public testing::WithParamInterface<CachedRow> {};

TEST_P(AvatarListTest, ReadsTheFileOrAsksTheServerOnce) {
    const CachedRow& row = GetParam();
    if (row.stored) writeFile(AvatarModel::kFileName, *row.stored);
    if (row.reply) {
        ASSERT_TRUE(server.replyResult("Auth.getDefaultAvatars", *row.reply));
    }
    int calls = 0;
    AvatarModel::init(api, [&calls](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++calls;
    });
    // With a usable file the callback runs inside init; otherwise it waits for the reply. Either
    // way the total after settling is one.
    EXPECT_EQ(calls, row.asks ? 0 : 1);
    if (row.asks) {
        ASSERT_TRUE(answered("Auth.getDefaultAvatars", 1));
    }
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.count("Auth.getDefaultAvatars"), row.asks ? 1u : 0u);
    if (row.asks) {
        rapidjson::Document sent = args(server.requests("Auth.getDefaultAvatars").at(0));
        EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
    }
    std::vector<std::string> fromServer;
    for (int i = 1; i <= 6; ++i) fromServer.push_back(picture("avatar-" + std::to_string(i) + ".png"));
    const std::string file = zv::Files::getInstance()->readStringFromFile(AvatarModel::kFileName);
    if (row.storedAfter) {
        EXPECT_EQ(file, *row.storedAfter);
    } else {
        // Read back through ApiObject instead of compared as text, so the exact spelling of the
        // server's JSON does not matter.
        zv::ApiObject written;
        written.parseJSON(file);
        std::vector<std::string> urls;
        written.fill(urls);
        EXPECT_EQ(urls, fromServer);
        EXPECT_EQ(AvatarModel::getAvatarsURLs(), fromServer);
    }
    EXPECT_EQ(AvatarModel::getAvatarsURLs().size(), row.urls);

    // The next start reads what was kept, when anything was.
    server.reset();
    calls = 0;
    // Forgets the list in memory, so the second init depends on the file. After AnswerIsNoList the
    // file is empty, which means one call and 6 URLs; after EmptyListStored it holds "[]", which
    // is not empty text, so there is no call and 0 URLs.
    AvatarModel::resetForTests();
    AvatarModel::init(api, [&calls](void*) { ++calls; });
    if (file.empty()) {
        // Nothing was kept: the server is asked again, and now answers its six.
        ASSERT_TRUE(answered("Auth.getDefaultAvatars", 1));
    }
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AvatarModel::getAvatarsURLs().size(), file.empty() ? 6u : row.urls);
    EXPECT_EQ(server.count("Auth.getDefaultAvatars"), file.empty() ? 1u : 0u);
}

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, AvatarListTest, testing::ValuesIn(kCachedRows),
                         [](const testing::TestParamInfo<CachedRow>& info) { return std::string(info.param.name); });

TEST_F(AccountFixture, AFailedAvatarCallCallsNothingAndStoresNothing) {
    ASSERT_TRUE(server.drop("Auth.getDefaultAvatars"));
    int calls = 0;
    AvatarModel::init(api, [&calls](void*) { ++calls; });
    ASSERT_TRUE(answered("Auth.getDefaultAvatars", 1));
    // Zero calls prove something only once the dropped call has been counted as a failure, so that
    // is awaited first.
    ASSERT_TRUE(waitFor([this] { return failures > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AvatarModel::getAvatarsURLs().empty());
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(AvatarModel::kFileName), "");
}

}  // namespace
