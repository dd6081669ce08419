// The matching screen against the fake game server: its topic pictures
// (30, 3 or none, one of them missing) and its matched opponents (twelve, or
// fewer as the run's settings say).
#include "account/AccountFixture.h"

#include "game/models/ModelsCtrl.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"
#include "support/InstalledAppCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Runs the real controller, view and models against the fake server, so each test sets the
// server's replies first and then waits for the asynchronous result before checking anything.
class MatchingServerTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        zv::ModelsCtrl::install(&models);
        // Pictures and fonts stay in the engine's caches.
        countRefs = false;
    }
    // The screen goes first, since its actions and controller may still use the models. The models
    // are then uninstalled before the base takes down what they call through.
    void TearDown() override {
        removeScreen();
        zv::ModelsCtrl::install(nullptr);
        AccountFixture::TearDown();
    }
    void addScreen() {
        view.initWidgets();
        view.setPositions();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node);
        ctrl.init(&view);
    }
    // Can run twice in a row: the widget list is emptied here, so a second pass, such as the one
    // from TearDown after a finished test, finds no nodes.
    void removeScreen() {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) {
            node->stopAllActions();
            node->removeFromParent();
        }
        view.getScreenWidgets().clear();
        ctrl.deinit();
    }
    // Turns the asynchronous load into a plain result, false if 20 seconds pass. True says only
    // that the callback ran, so the caller checks the list's size itself.
    bool loadTopicPictures() {
        bool loaded = false;
        models.topicPictures.load([&loaded](void*) { loaded = true; });
        return waitFor([&] { return loaded; }, std::chrono::seconds(20));
    }

    testing_support::InstalledAppCtrl appCtrl;
    // Declared before the view and the controller, so it is destroyed after both.
    zv::ModelsCtrl models{api};
    zv::OpponentMatchingScreenView view;
    zv::OpponentMatchingScreenCtrl ctrl;
};

TEST_F(MatchingServerTest, PictureSpinsOverTheServersListsEndAndAMissingPictureStopsThem) {
    // The last column is the number of callbacks expected. With three pictures and the second
    // answered by 404, it is 0.
    const struct {
        const char* label;
        int pictures;
        bool missing;
        int calls;
    } cases[] = {{"thirty", 30, false, 1}, {"three", 3, false, 1}, {"none", 0, false, 1}, {"a 404", 3, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(server.matchingSettings(R"({"topicPictures":)" + std::to_string(c.pictures) + "}"));
        // The list and the first three pictures from an earlier case are deleted, so this case has
        // to fetch them again. A leftover topic-01.jpg could otherwise spare the request awaited
        // below.
        std::remove((writablePath() + "/" + zv::TopicPicturesModel::kFileName).c_str());
        for (int i = 1; i <= 3; ++i) std::remove((writablePath() + "/topic-0" + std::to_string(i) + ".jpg").c_str());
        if (c.missing) {
            ASSERT_TRUE(server.replyStatus("/pictures/iphone5/topic-02.jpg", 404));
        }
        ASSERT_TRUE(loadTopicPictures());
        // The model keeps 25 at most.
        ASSERT_EQ(models.topicPictures.getURL().size(), static_cast<size_t>(std::min(c.pictures, 25)));
        addScreen();
        int calls = 0;
        ctrl.showSearching(zv::WheelSelectItemInfo{}, [&calls](void*) { ++calls; });
        // An empty list gives no picture to ask for, so waiting here would only time out.
        if (c.pictures > 0) {
            ASSERT_TRUE(waitForRequests("/pictures/iphone5/topic-01.jpg", 1));
        }
        ASSERT_TRUE(settle());
        pump();
        // The expected callback count doubles as the expected state: a spin that will call back is
        // already turning, and the one with the missing picture has not started.
        EXPECT_EQ(view.getWheel()->isSpinning(), c.calls == 1);
        advance(2.1);
        EXPECT_EQ(calls, c.calls);
        // The callback refers to this round's counter, so the spin has to be gone before the round
        // ends. The next round also builds the same view again.
        removeScreen();
    }
}

TEST_F(MatchingServerTest, TwelveCandidatesByDefaultAndFewerAsSet) {
    const struct {
        const char* settings;
        int candidates;
    } cases[] = {{"{}", 12}, {R"({"candidates":3})", 3}, {R"({"candidates":0})", 0}, {R"({"candidates":12})", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(server.matchingSettings(c.settings));
        int ready = 0;
        models.singleGame.loadMatchedOpponents([&ready](void*) { ++ready; });
        ASSERT_TRUE(waitFor([&] { return ready == 1; }, std::chrono::seconds(30)));
        zv::ApiObject& data = models.singleGame.getMatchedOpponentsData();
        EXPECT_EQ(data["possibleMatches"].size(), c.candidates);
        // The real opponent is separate from the candidates: it is present even when their list is
        // empty.
        EXPECT_EQ(data["realMatch"]["nickname"].getString(), "Ada");
    }
    // The fake server refuses 31 candidates and a setting called colours, so a mistake in a test's
    // settings shows up instead of being ignored.
    EXPECT_FALSE(server.matchingSettings(R"({"candidates":31})"));
    EXPECT_FALSE(server.matchingSettings(R"({"colours":3})"));
}

}  // namespace
