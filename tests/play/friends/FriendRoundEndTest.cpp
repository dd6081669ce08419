// The end of a round for the player who answers a friend's challenge, on
// the whole game against the fake game server: the win/lose screen's
// pictures are slow to come, the round hands over to its results anyway.
#include "../WholeGameFixture.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using whole_game_test::WholeGameFixture;

class FriendRoundEndTest : public WholeGameFixture {
protected:
    void SetUp() override {
        WholeGameFixture::SetUp();
        savedExplanationTime = zv::Config::getInstance()->explanationTime;
        zv::Config::getInstance()->explanationTime = 1.0f;
    }
    void TearDown() override {
        server().release("Game.getWinLoseImages");
        zv::Config::getInstance()->explanationTime = savedExplanationTime;
        WholeGameFixture::TearDown();
    }
    bool busy() { return root().getCtrls().busyScreenCtrl.isShowing(); }
    // Frames without waiting for the server, the replies landing between
    // them; bounded in frames.
    bool stepUnserved(const std::function<bool()>& done, int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    float savedExplanationTime = 0;
};

// The win/lose pictures are held past the 2 s hand-off, which replaces the
// round's scenario: the busy overlay still leaves when the result screen
// comes.
TEST_F(FriendRoundEndTest, SlowWinLosePicturesDoNotKeepTheBusyOverlayOverTheResults) {
    launchTo("authorised");
    ASSERT_TRUE(server().quizSettings(zv::Session::getSid(), R"({"timeout":4000})"));
    // What start-up preloaded goes to an earlier game's win/lose screen.
    bool preloaded = false;
    models().games.getLoadedWinLoseImages([&preloaded](void*) { preloaded = true; });
    ASSERT_TRUE(stepServed([&] { return preloaded; }, 30));
    zv::ApiObject challenged;
    for (const zv::GameModel& game : models().games.getGames())
        if (game.getState() == zv::GameModel::Challenged) challenged = game.getGameData();
    ASSERT_TRUE(challenged.isObject()) << "no challenged game";
    ASSERT_TRUE(server().hold("Game.getWinLoseImages", 60));

    journal.clear();
    zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.with.friend.continue", challenged);
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    step();
    playTheQuiz([](int) { return std::string("R"); });
    ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 60));
    // The pictures are asked for and do not come.
    EXPECT_TRUE(busy());
    ASSERT_TRUE(stepUnserved([&] { return noted("ended QSResultScreenState"); }));
    EXPECT_GE(server().count("Game.getWinLoseImages"), 1u);
    frames(60);
    EXPECT_FALSE(busy());
    EXPECT_EQ(count("Network.fail"), 0);
}

}  // namespace
