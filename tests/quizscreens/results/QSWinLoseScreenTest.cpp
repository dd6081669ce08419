// The win/lose screen on its real widgets and the virtual clock: its
// layout, the verdict lines, the picture, and the two transformations into
// the result screens.
#include "ResultScreensFixture.h"

#include "account/profile/Profile.h"
#include "core/config/Config.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "quizscreens/QSWinLoseScreenView.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/TV.h"
#include "ui/FadableImage.h"
#include "ui/AvatarFrame.h"
#include "ui/score/FlipScore.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float kW = 1080;
constexpr float kH = 1920;

class QSWinLoseScreenTest : public quizscreens_test::ResultScreensFixture {
protected:
    // Works after a test that has removed the screen itself, because the widget list is then empty
    // and only deinit runs again. The configuration outlives the test, so the flag is put back for
    // the next one.
    ~QSWinLoseScreenTest() override {
        removeScreen(view, ctrl);
        zv::Config::getInstance()->needAdaptation = false;
    }
    // The flag has to be set before the widgets are built and placed, since the layout depends on
    // it.
    void open(bool adapted = false) {
        zv::Config::getInstance()->needAdaptation = adapted;
        addScreen(view, ctrl);
    }
    // All callbacks made here share one counter, so a test that times several calls sets `done`
    // back to 0 before each.
    zv::Callback counting() {
        return [this](void*) { ++done; };
    }
    // Steps of 0.01 s until `done` has come; the time it took.
    double untilDone(double limit) {
        // Returns 0 if `done` is already set, and about `limit` if the callback never comes, which
        // then fails the caller's time check. The result is a whole number of 0.01 s steps, hence
        // the tolerance of 0.015 in the tests.
        double t = 0;
        while (done == 0 && t < limit) {
            step(0.01);
            t += 0.01;
        }
        return t;
    }
    std::vector<engine::Label*> lines() const {
        return {view.getResultLabel(), view.getResultLabel2(), view.getResultLabel3()};
    }

    zv::QSWinLoseScreenView view;
    zv::QSWinLoseScreenCtrl ctrl;
    int done = 0;
};

// Without adaptation the TV keeps scale 1 but stands as if it were 0.35 H
// high; with it the TV fills 0.35 H or 0.92 W, whichever is reached first.
TEST_F(QSWinLoseScreenTest, TheTvTakesItsPlaceWithAndWithoutAdaptation) {
    // Both layouts use the same view, so each pass ends by removing the screen. Widgets left in
    // the list would add to the nine counted in the next pass.
    for (bool adapted : {false, true}) {
        open(adapted);
        const engine::Node* tv = view.getTv();
        const engine::Size frame = tv->getContentSize();
        const float counter = view.getQuestionCounter()->getContentSize().height * view.getQuestionCounter()->getScale();
        float scale = 1;
        float height = 0.35f * kH;
        if (adapted) {
            // The smaller ratio wins, so neither limit is passed. A frame of 1000 x 600, for
            // example, gives min(672 / 600, 993.6 / 1000) = 0.9936, so the width decides and the
            // height becomes 596.16.
            scale = std::min(0.35f * kH / frame.height, 0.92f * kW / frame.width);
            height = scale * frame.height;
        }
        EXPECT_FLOAT_EQ(tv->getScale(), scale) << adapted;
        // The position is the TV's lower left corner: half of the width left over centres it.
        EXPECT_NEAR(tv->getPositionX(), 0.5f * (kW - scale * frame.width), 0.01f) << adapted;
        // Measured down from the top edge: the scaled question counter, a gap of 0.005 H (9.6),
        // then the TV's height.
        EXPECT_NEAR(tv->getPositionY(), kH - height - counter - 0.005f * kH, 0.01f) << adapted;
        EXPECT_EQ(view.getScreenWidgets().getNodes().size(), 9u);
        // The total waits transparent at x = -540, half a screen left of the edge, until the
        // change to the result screen brings it in.
        EXPECT_EQ(view.getTotalPoints()->getPosition(), engine::Vec2(-0.5f * kW, 0.66f * kH));
        EXPECT_EQ(view.getTotalPoints()->getOpacity(), 0);
        EXPECT_GT(view.getResultLabel()->getPositionY(), 0.12f * kH);
        EXPECT_LT(view.getResultLabel2()->getPositionY(), view.getResultLabel()->getPositionY());
        removeScreen(view, ctrl);
    }
}

// Each form sets all three lines, fully opaque, also over a fade that ran
// or still runs.
TEST_F(QSWinLoseScreenTest, TheVerdictShowsFullyOpaqueAfterAFadeOut) {
    open();
    const struct {
        // Seconds between the start of the fade-out and the new text. The fade takes 0.5 s, so 0.6
        // comes after its end, while 0.2 and 0.3 interrupt it.
        double faded;
        std::vector<std::string> texts;
    } cases[] = {
        {0.6, {"You Won!"}}, {0.2, {"You lost"}}, {0.6, {"You tied", "by 10 points"}}, {0.3, {"A", "B", "C"}}};
    for (const auto& c : cases) {
        // Old text in all three lines shows whether the shorter forms empty the lines they are not
        // given.
        ctrl.setQuizResultLabel("old", "old", "old");
        ctrl.fadeOutQuizResultLabel(zv::Callback());
        step(c.faded);
        if (c.texts.size() == 1) ctrl.setQuizResultLabel(c.texts[0]);
        if (c.texts.size() == 2) ctrl.setQuizResultLabel(c.texts[0], c.texts[1]);
        if (c.texts.size() == 3) ctrl.setQuizResultLabel(c.texts[0], c.texts[1], c.texts[2]);
        // A fade still running would lower the opacity during this second, so the check of 255
        // also proves that setting the text stopped it.
        advance(1.0);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lines()[i]->getString(), i < c.texts.size() ? c.texts[i] : "") << c.texts[0] << " " << i;
            EXPECT_EQ(lines()[i]->getOpacity(), 255) << c.texts[0] << " " << i;
        }
    }
}

TEST_F(QSWinLoseScreenTest, FadesCallBackOnceWhenTheFirstLineHasFaded) {
    open();
    ctrl.setQuizResultLabel("You Won!", "");
    ctrl.fadeQuizResultLabel("Round 2", "Your turn", counting());
    // Changing the text takes a full second, twice the 0.5 s of the single fades below.
    EXPECT_NEAR(untilDone(3), 1.0, 0.015);
    EXPECT_EQ(view.getResultLabel()->getString(), "Round 2");
    EXPECT_EQ(view.getResultLabel2()->getString(), "Your turn");
    EXPECT_EQ(view.getResultLabel()->getOpacity(), 255);

    done = 0;
    ctrl.fadeInMessage("Waiting", counting());
    EXPECT_NEAR(untilDone(3), 0.5, 0.015);
    EXPECT_EQ(view.getMessageLabel()->getOpacity(), 255);
    done = 0;
    ctrl.fadeOutMessage(counting());
    EXPECT_NEAR(untilDone(3), 0.5, 0.015);
    EXPECT_EQ(view.getMessageLabel()->getOpacity(), 0);
    done = 0;
    ctrl.fadeOutQuizResultLabel(counting());
    EXPECT_NEAR(untilDone(3), 0.5, 0.015);
    // One more second after the last fade, in which the other lines could wrongly call back again.
    advance(1);
    EXPECT_EQ(done, 1);
}

// No step runs between a call and its check, so these setters have to act at once, without rolling
// the counters or fading.
TEST_F(QSWinLoseScreenTest, PointsPlayersAndTotalShowAtOnce) {
    open();
    ctrl.setPlayersPanelPoints(120, 0);
    zv::PlayersPanel* strip = view.getPlayersPanel();
    EXPECT_EQ(strip->getLeftPlayerPanel()->getScore()->getValueStr(), "120");
    EXPECT_EQ(strip->getRightPlayerPanel()->getScore()->getValueStr(), "0");
    ctrl.setTotalPoints("4321");
    EXPECT_EQ(view.getTotalPoints()->getValueStr(), "4321");
    zv::Profile player;
    player.set(R"({"nickname":"Ada","level":"4","image":"zevolant-avatar.png"})");
    ctrl.setLeftPlayer(player);
    EXPECT_EQ(strip->getLeftPlayerPanel()->getNicknameLabel()->getString(), "Ada");
    EXPECT_EQ(strip->getLeftPlayerPanel()->getAvatarFrame()->getLevel(), "4");
}

// A cached picture fills the TV's screen; an empty name or one the cache
// does not hold shows none.
TEST_F(QSWinLoseScreenTest, OnlyACachedPictureShows) {
    open();
    engine::TextureCache::getInstance()->addImage("text-in-tv-bg.jpg");
    // Shown and hidden cases alternate, so each hidden one starts with a picture on the TV and has
    // to clear it.
    const struct {
        const char* name;
        bool shows;
    } cases[] = {{"text-in-tv-bg.jpg", true}, {"", false}, {"text-in-tv-bg.jpg", true}, {"nowhere/never.png", false}};
    for (const auto& c : cases) {
        // Cleared for each case, so the log check after the loop sees only what the last name, the
        // uncached one, has caused.
        log().clear();
        ctrl.showImage(c.name);
        advance(0.6);
        zv::FadableImage* image = view.getTv()->getFadableImage();
        EXPECT_EQ(image->getImage()->getOpacity(), c.shows ? 255 : 0) << c.name;
        // Once the change is over, the picture rests in getImage() and the second sprite is
        // transparent in every case, whether a picture shows or not.
        EXPECT_EQ(image->getNewImage()->getOpacity(), 0) << c.name;
        if (!c.shows) continue;
        const engine::Sprite* picture = image->getImage();
        // The TV's empty screen.
        const engine::Size screen = view.getTv()->getLogo()->getContentSize();
        // Width and height are checked with their own scales, because the picture has to fill the
        // screen in both directions.
        EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), screen.width, 0.5f);
        EXPECT_NEAR(picture->getContentSize().height * picture->getScaleY(), screen.height, 0.5f);
    }
    EXPECT_TRUE(log().contains("nowhere/never.png is not in the texture cache"));
}

// The TV has left and turned transparent at 0.5 s; the callback comes once,
// when the player's panel has arrived in the centre (about 0.55 s).
TEST_F(QSWinLoseScreenTest, IntoTheResultScreenThePanelArrivesLast) {
    open();
    zv::PlayersPanel* strip = view.getPlayersPanel();
    // Kept from before the move, because the counter's end is checked as a distance: it rises by
    // its own scaled height.
    const float counterY = view.getQuestionCounter()->getPositionY();
    ctrl.setQuizResultLabel("You lost");
    ctrl.setPlayersPanelPoints(40, 90);
    view.transformFromWinLoseScreenToResultScreen(counting());
    // The picture is taken at 0.3 s, while the widgets are still on their way.
    for (int i = 0; i < 30; ++i) step(0.01);
    EXPECT_TRUE(screenshotWithContent("winlose-to-result"));
    // Goes one step past 0.5 s, so that rounding in the summed steps cannot leave the TV just
    // short of its end. The callback must still be outstanding here.
    for (int i = 30; i < 51; ++i) step(0.01);
    EXPECT_FLOAT_EQ(view.getTv()->getPositionX(), 1.1f * kW);
    EXPECT_EQ(view.getTv()->getOpacity(), 0);
    EXPECT_EQ(done, 0);
    // untilDone counts from its own start, so the 0.51 s already stepped are added.
    const double t = 0.51 + untilDone(1);
    EXPECT_NEAR(t, 0.55, 0.015);
    advance(1);
    EXPECT_EQ(done, 1);
    const zv::PlayerPanel* left = strip->getLeftPlayerPanel();
    // The panel's position is relative to its parent, so it is converted before it is compared
    // with the screen point (253.8, 192).
    const engine::Vec2 world = left->getParent()->convertToWorldSpace(left->getPosition());
    EXPECT_NEAR(world.x, 0.235f * kW, 0.5f);
    EXPECT_NEAR(world.y, 0.1f * kH, 0.5f);
    EXPECT_FLOAT_EQ(left->getScale(), 1.5f);
    EXPECT_EQ(strip->getRightPlayerPanel()->getOpacity(), 0);
    // The total has come from x = -540 to the middle, x = 540, at the same height.
    EXPECT_EQ(view.getTotalPoints()->getPosition(), engine::Vec2(0.5f * kW, 0.66f * kH));
    EXPECT_EQ(view.getTotalPoints()->getOpacity(), 255);
    EXPECT_NEAR(view.getQuestionCounter()->getPositionY() - counterY,
                view.getQuestionCounter()->getContentSize().height * view.getQuestionCounter()->getScale(), 0.01f);
    for (engine::Label* line : lines()) EXPECT_EQ(line->getOpacity(), 0);
}

// The avatars fly to the friend result's frames; the callback comes once
// the right panel's score and nickname have shrunk away.
TEST_F(QSWinLoseScreenTest, IntoTheFriendResultTheRightPanelShrinksLast) {
    open();
    zv::PlayersPanel* strip = view.getPlayersPanel();
    const engine::Vec2 leftTarget(300, 900);
    const engine::Vec2 rightTarget(800, 900);
    // The two sides get different targets and scales, so a mix-up of left and right would show.
    view.transformFromWinLoseScreenToResultWithFriendScreen(leftTarget, rightTarget, 2.0f, 1.5f, counting());
    for (int i = 0; i < 51; ++i) step(0.01);
    EXPECT_EQ(view.getTv()->getOpacity(), 0);
    const double t = 0.51 + untilDone(1);
    EXPECT_NEAR(t, 0.53, 0.015);
    // The score's scale is exactly 0 when the callback comes, which ties the callback to the end
    // of the shrinking.
    EXPECT_EQ(strip->getRightPlayerPanel()->getScore()->getScale(), 0);
    advance(1);
    EXPECT_EQ(done, 1);
    for (const auto& [panel, target, scale] :
         {std::make_tuple(strip->getLeftPlayerPanel(), leftTarget, 2.0f),
          std::make_tuple(strip->getRightPlayerPanel(), rightTarget, 1.5f)}) {
        // Asks for the avatar frame's place on the screen, since the targets are screen points and
        // the frame sits inside its panel.
        const engine::Vec2 at = panel->getAvatarFrameGlobalPosition();
        EXPECT_NEAR(at.x, target.x, 0.5f);
        EXPECT_NEAR(at.y, target.y, 0.5f);
        EXPECT_FLOAT_EQ(panel->getAvatarFrame()->getScale(), scale);
    }
}

// Before the widgets exist and after they went the controller touches
// nothing, logs, and calls back on the next frame; the transformations end
// at once.
TEST_F(QSWinLoseScreenTest, WithoutItsScreenEveryCallLogsAndCallsBackLater) {
    open();
    removeScreen(view, ctrl);
    zv::QSWinLoseScreenCtrl fresh;
    // One controller was never bound to a view and the other has been through deinit; both have to
    // behave alike.
    for (zv::QSWinLoseScreenCtrl* screen : {&fresh, &ctrl}) {
        log().clear();
        done = 0;
        screen->setQuizResultLabel("You Won!");
        screen->showImage("text-in-tv-bg.jpg");
        screen->setPlayersPanelPoints(1, 2);
        screen->fadeQuizResultLabel("a", "b", counting());
        screen->fadeOutQuizResultLabel(counting());
        screen->fadeInMessage("m", counting());
        screen->fadeOutMessage(counting());
        // None of the four callbacks may come inside its call. One step then delivers them all;
        // the three setters before them take no callback.
        EXPECT_EQ(done, 0);
        step();
        EXPECT_EQ(done, 4);
        for (const char* operation : {"setQuizResultLabel", "showImage", "setPlayersPanelPoints", "fadeInMessage"})
            EXPECT_TRUE(log().contains(std::string("win/lose screen: ") + operation)) << operation;
    }
    done = 0;
    view.transformFromWinLoseScreenToResultScreen(counting());
    view.transformFromWinLoseScreenToResultWithFriendScreen({}, {}, 1, 1, counting());
    // Unlike the controller's fades, both transformations call back before they return, so no step
    // is needed.
    EXPECT_EQ(done, 2);
}

TEST_F(QSWinLoseScreenTest, Screenshot) {
    open(true);
    engine::TextureCache::getInstance()->addImage("text-in-tv-bg.jpg");
    zv::PlayersPanel* strip = view.getPlayersPanel();
    strip->getLeftPlayerPanel()->setNickname("Rosalind");
    strip->getRightPlayerPanel()->setNickname("Zevolant");
    ctrl.setPlayersPanelPoints(120, 80);
    ctrl.setQuizResultLabel("You Won!");
    ctrl.showImage("text-in-tv-bg.jpg");
    // Long enough for the TV's picture to be fully shown before the screenshot.
    advance(0.6);
    EXPECT_TRUE(screenshotWithContent("winlose"));
}

}  // namespace
