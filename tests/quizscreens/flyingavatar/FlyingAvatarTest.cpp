/*
 * Follows the opponent's avatar frame from the wheel of the matching screen to the right player's
 * panel on the question screen. The flow is add, place over the wheel, grow, fly and remove, and a
 * state is either set at once or shown over time. The screens' widgets and the flying frame are
 * added to the same root, so global positions are converted into its space before they are
 * compared. Time stamps taken by the shown listeners tell when a state finished.
 */
#include "quizscreens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"

#include "screens/RootScreenFixture.h"

#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/WheelSelect.h"
#include "quizscreens/WheelSelectSegment.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"
#include "ui/AvatarFrame.h"

#include "engine/scene/Sprite.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenStates.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
constexpr double kShowTime = 0.5;
// 2 * 1.8 * 0.5 = 1.8 s: the first 0.9 s carry the frame to its target, the other 0.9 s settle its
// scale.
constexpr double kFlight = 2 * 1.8 * kShowTime;

class FlyingAvatarTest : public screens_testing::RootScreenFixture {
protected:
    FlyingAvatarTest() {
        if (!root) return;
        scaledUp.setScreen(root);
        for (zv::ScreenState* state : {static_cast<zv::ScreenState*>(&scaledUp), static_cast<zv::ScreenState*>(&onQuestion)}) {
            state->setShownListener([this, state](void*) { shownAt.push_back({state, elapsed()}); });
        }
    }

    zv::AppScreenStates& states() const { return root->getPossibleStates(); }
    zv::AvatarFrame* flying() const { return matching().getFlyingAvatarView().getAvatarFrame(); }
    zv::OpponentMatchingScreenView& matching() const { return root->getViews().opponentMatchingScreenView; }
    zv::QSQuestionScreenView& question() const { return root->getViews().qsQuestionScreenView; }
    zv::AvatarFrame* rightFrame() const {
        return question().getPlayersPanel()->getRightPlayerPanel()->getAvatarFrame();
    }
    void addScreen(zv::ScreenView& view) const {
        view.initWidgets();
        view.getScreenWidgets().addToScreen(root);
    }
    // The matching screen with the opponent on the wheel, the flying frame
    // over it, and the question screen beside it.
    void readyToFly() {
        // The wheel's avatar and level are set first because the flying frame takes them over. The
        // add state comes before the placing one, since it makes the frame that is placed.
        addScreen(matching());
        zv::AvatarFrame* wheelFrame = matching().getWheel()->getAvatarFrame();
        wheelFrame->setAvatar("user-border.png");
        wheelFrame->setLevel("7");
        states().flyingAvatarAddState.set();
        states().flyingAvatarOnOpponentMatchingScreenState.set();
        addScreen(question());
    }
    // Gives the first report of that state, or -1 if there was none, so a check for less than 0
    // means not shown yet.
    double shownTime(const zv::ScreenState* state) const {
        for (const auto& [who, when] : shownAt) {
            if (who == state) return when;
        }
        return -1;
    }

    zv::FlyingAvatarOnOpponentMatchingScreenScaledUpState scaledUp;
    zv::FlyingAvatarOnQuestionScreenState& onQuestion = root->getPossibleStates().flyingAvatarOnQuestionScreenState;
    std::vector<std::pair<const zv::ScreenState*, double>> shownAt;
};

TEST_F(FlyingAvatarTest, TheFrameCoversTheWheelsAvatarAboveEveryWidget) {
    readyToFly();
    zv::AvatarFrame* frame = flying();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(root, frame->getParent());
    EXPECT_EQ(100, frame->getLocalZOrder());
    zv::WheelSelect* wheel = matching().getWheel();
    const Vec2 over = root->convertToNodeSpace(wheel->getAvatarFrameGlobalPosition());
    EXPECT_EQ(over, frame->getPosition());
    EXPECT_FLOAT_EQ(1.25f * wheel->getScale(), frame->getScale());
    EXPECT_EQ("user-border.png", frame->getAvatar());
    EXPECT_EQ("7", frame->getLevel());
    EXPECT_EQ("", frame->getNickname());
    // The wheel's own border is transparent now, so the opponent's picture is not seen twice.
    EXPECT_EQ(0, wheel->getAvatarFrame()->getAvatarBorder()->getOpacity());
    // Above every widget shown; the question screen's tutorial (103) is hidden while the avatar flies,
    // and its question text (100) is still empty.
    const zv::QuestionPanel* text = question().getQuestionPanel();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getQuestion(), "");
    for (engine::Node* node : root->getChildren()) {
        if (node != frame && node != text && node->isVisible()) {
            EXPECT_LT(node->getLocalZOrder(), 100);
        }
    }
}

TEST_F(FlyingAvatarTest, ScaledUpGrowsByAFifthInHalfASecond) {
    readyToFly();
    flying()->setScale(0.8f);
    scaledUp.show();
    EXPECT_FALSE(rightFrame()->isVisible());
    // Two frames short of the half second nothing is reported; one frame past it the report is in.
    // A fifth more than 0.8 is 0.96.
    advance(kShowTime - 2 * kFrame);
    EXPECT_LT(shownTime(&scaledUp), 0);
    advance(3 * kFrame);
    EXPECT_NEAR(kShowTime, shownTime(&scaledUp), 2 * kFrame);
    EXPECT_FLOAT_EQ(0.96f, flying()->getScale());
    // Setting the state after it was shown must not grow the frame again, which would give 1.152.
    scaledUp.set();
    EXPECT_FLOAT_EQ(0.96f, flying()->getScale());
}

TEST_F(FlyingAvatarTest, TheFlightReportsShownAfterItsTimeAndOnlyThenShowsTheRightFrame) {
    readyToFly();
    rightFrame()->setAvatar("zevolant-avatar.png");
    rightFrame()->setLevel("3");
    const Vec2 start = flying()->getPosition();
    ASSERT_TRUE(onQuestion.init());
    const Vec2 target = onQuestion.getTargetPosition();
    const float scale = onQuestion.getTargetScale();
    EXPECT_EQ(root->convertToNodeSpace(question().getPlayersPanel()->getRightPlayerPanel()->getAvatarFrameGlobalPosition()),
              target);
    // With equal points the arrival check below would pass without any flight.
    ASSERT_NE(start, target);

    const double began = elapsed();
    // Here show() copies from the flying frame to the right one, the other way round from set(),
    // so the picture and level given to the right frame above are replaced.
    onQuestion.show();
    // The right frame shows what flies.
    EXPECT_EQ("user-border.png", rightFrame()->getAvatar());
    EXPECT_EQ("7", rightFrame()->getLevel());
    EXPECT_FALSE(rightFrame()->isVisible());
    advance(kFlight / 2 + 2 * kFrame);
    // Arrived; now it settles to its scale.
    EXPECT_NEAR(target.x, flying()->getPositionX(), 0.5f);
    EXPECT_NEAR(target.y, flying()->getPositionY(), 0.5f);
    EXPECT_FALSE(rightFrame()->isVisible());
    // The time so far adds up to the whole flight less two frames, so there is no report yet;
    // three frames more pass the end by one.
    advance(kFlight / 2 - 4 * kFrame);
    EXPECT_LT(shownTime(&onQuestion), 0);
    EXPECT_FALSE(rightFrame()->isVisible());
    advance(3 * kFrame);
    EXPECT_NEAR(kFlight, shownTime(&onQuestion) - began, 2 * kFrame);
    EXPECT_TRUE(rightFrame()->isVisible());
    EXPECT_FLOAT_EQ(scale, flying()->getScale());
    EXPECT_EQ(root, flying()->getParent());

    states().flyingAvatarRemoveState.set();
    EXPECT_EQ(nullptr, flying());
    EXPECT_EQ(1u, shownAt.size());
}

TEST_F(FlyingAvatarTest, RemovedMidFlightTheEndStepNeverRuns) {
    readyToFly();
    // The reference keeps the frame alive after the remove state takes it away, so its parent and
    // actions can still be checked.
    engine::RefPtr<zv::AvatarFrame> frame(flying());
    onQuestion.show();
    advance(kFlight / 2);
    states().flyingAvatarRemoveState.set();
    EXPECT_EQ(nullptr, frame->getParent());
    EXPECT_EQ(0u, frame->getNumberOfRunningActions());
    advance(kFlight);
    EXPECT_TRUE(shownAt.empty());
    EXPECT_FALSE(rightFrame()->isVisible());
}

TEST_F(FlyingAvatarTest, SetOnTheQuestionScreenPlacesTheFrameAtOnce) {
    readyToFly();
    rightFrame()->setAvatar("zevolant-avatar.png");
    rightFrame()->setLevel("9");
    // The right frame is the source this time: its picture and level go to the flying frame, and
    // its border turns transparent while the flying one covers it.
    onQuestion.set();
    EXPECT_EQ(onQuestion.getTargetPosition(), flying()->getPosition());
    EXPECT_FLOAT_EQ(onQuestion.getTargetScale(), flying()->getScale());
    EXPECT_EQ("zevolant-avatar.png", flying()->getAvatar());
    EXPECT_EQ("9", flying()->getLevel());
    EXPECT_EQ(0, rightFrame()->getAvatarBorder()->getOpacity());
}

TEST_F(FlyingAvatarTest, WithoutTheScreensTheStatesDoNotHoldTheTransitionUp) {
    states().flyingAvatarAddState.set();
    states().flyingAvatarOnOpponentMatchingScreenState.set();
    EXPECT_EQ(Vec2(0, 0), flying()->getPosition());
    // With neither screen added there is no wheel and no target, so the frame has stayed at (0,
    // 0). Both shows still report, and within the call, as no frame is stepped; a transition
    // waiting for them would otherwise stall.
    scaledUp.show();
    onQuestion.show();
    EXPECT_EQ(2u, shownAt.size());
    EXPECT_TRUE(log().contains("no matching wheel"));
    states().flyingAvatarRemoveState.set();
    EXPECT_EQ(nullptr, flying());
}

TEST_F(FlyingAvatarTest, EachFlightMakesANewFrame) {
    states().flyingAvatarAddState.set();
    // Held so that the old frame's memory is not reused; a new frame at the same address would
    // look like the old one.
    engine::RefPtr<zv::AvatarFrame> first(flying());
    states().flyingAvatarAddState.set();
    EXPECT_NE(first.get(), flying());
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ(1u, matching().getFlyingAvatarView().getScreenView().getNodes().size());
}

}  // namespace
