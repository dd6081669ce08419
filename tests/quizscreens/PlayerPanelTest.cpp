/*
 * Checks the strip that shows two players and an hourglass, and then how a single player panel
 * shortens a long nickname. The strip tests compare scaled sizes with fractions of a 1080 by 1920
 * layout, then run slides, wiggles and flights on simulated time and read where things come to
 * rest. The nickname tests use a window whose visible area is narrower than its design size, so
 * that the two possible width limits give different results. Configuration flags and the view are
 * set before the panels are built, because layout and limits depend on them.
 */
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"

#include "QuizScreensFixture.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "ui/AvatarFrame.h"
#include "ui/Hourglass.h"
#include "ui/score/FlipScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Size;
using engine::Vec2;
using zv::PlayerPanel;
using zv::PlayersPanel;

class PlayersPanelTest : public quizscreens_test::QuizScreensFixture {
protected:
    // Adaptation is switched on before the strip is created and sized, so that scores and
    // hourglass are scaled to the layout. The strip measures 1015.2 by 211.2 and starts at x =
    // 32.4.
    PlayersPanelTest() {
        zv::Config::getInstance()->needAdaptation = true;
        strip = PlayersPanel::create();
        if (!strip) return;
        strip->setSize(Size(0.94f * 1080, 0.11f * 1920));
        strip->setPosition(0.03f * 1080, 0);
        scene()->addChild(strip);
    }
    // The configuration is shared between tests, so the flag is put back for those that expect no
    // adaptation.
    ~PlayersPanelTest() override { zv::Config::getInstance()->needAdaptation = false; }
    void SetUp() override { ASSERT_NE(strip, nullptr); }

    PlayersPanel* strip = nullptr;
};

TEST_F(PlayersPanelTest, StripLaysOutAvatarsScoresAndHourglass) {
    const Size size = strip->getContentSize();
    PlayerPanel* left = strip->getLeftPlayerPanel();
    PlayerPanel* right = strip->getRightPlayerPanel();
    EXPECT_EQ(left->getPosition(), Vec2(0, 0));
    // Half of 1015.2 is 507.6, and rounding up puts the right panel at 508, so it never overlaps
    // the left one.
    EXPECT_FLOAT_EQ(right->getPositionX(), std::ceil(0.5f * size.width));
    for (PlayerPanel* panel : {left, right}) {
        SCOPED_TRACE(panel->getSide());
        const Size half = panel->getContentSize();
        EXPECT_EQ(half, Size(0.5f * size.width, size.height));
        // Content size ignores the node's scale, so the height seen on screen is the product of
        // both, here 0.105 * 1920 = 201.6. The score, nickname and hourglass are measured in the
        // same way.
        const float frameHeight = panel->getAvatarFrame()->getContentSize().height * panel->getAvatarFrame()->getScale();
        EXPECT_NEAR(frameHeight, 0.105f * 1920, 0.01);
        const zv::FlipScore* score = panel->getScore();
        EXPECT_NEAR(score->getContentSize().height * score->getScale(), 0.0605f * 1920, 0.01);
        // The two halves mirror each other: in a half 507.6 wide, side 1 has its score at 304.56
        // and the other side at 203.04.
        EXPECT_FLOAT_EQ(score->getPositionX(), (panel->getSide() == 1 ? 0.6f : 0.4f) * half.width);
        const engine::Label* nickname = panel->getNicknameLabel();
        EXPECT_NEAR(nickname->getContentSize().height * nickname->getScale(), 0.0264f * 1920, 0.01);
        EXPECT_LT(nickname->getPositionY(), half.height);
    }
    // The avatars stand at the outer edges.
    EXPECT_LT(left->getAvatarFrameGlobalPosition().x, right->getAvatarFrameGlobalPosition().x);
    EXPECT_LT(left->getAvatarFrame()->getPositionX(), left->getScore()->getPositionX());
    EXPECT_GT(right->getAvatarFrame()->getPositionX(), right->getScore()->getPositionX());
    const zv::Hourglass* glass = strip->getTimer();
    EXPECT_NEAR(glass->getContentSize().height * glass->getScale(), 0.11f * 1920, 0.01);
    EXPECT_EQ(strip->getHourglassHomePosition(), glass->getPosition());
    // The away position lies one scaled height below zero, about -211.2, so the whole hourglass is
    // under the strip's lower edge.
    EXPECT_FLOAT_EQ(strip->getHourglassAwayPosition().y, -glass->getContentSize().height * glass->getScale());

    left->setAvatar("zevolant-avatar.png");
    left->setLevel("12");
    left->showNickname("Alice");
    right->setNickname("Bob");
    left->setScore("30");
    right->showScore("120");
    advance(2);
    EXPECT_FALSE(screenshot("players-panel").empty());
}

TEST_F(PlayersPanelTest, WithoutAdaptationScoreAndHourglassKeepScaleOne) {
    // The flag has to be off before this second strip is built; the fixture's own strip was made
    // with it on and is not checked here.
    zv::Config::getInstance()->needAdaptation = false;
    PlayersPanel* plain = PlayersPanel::create();
    ASSERT_NE(plain, nullptr);
    plain->setSize(Size(1000, 200));
    EXPECT_FLOAT_EQ(plain->getTimer()->getScale(), 1);
    EXPECT_FLOAT_EQ(plain->getLeftPlayerPanel()->getScore()->getScale(), 1);
    EXPECT_FLOAT_EQ(plain->getRightPlayerPanel()->getScore()->getScale(), 1);
}

TEST_F(PlayersPanelTest, HourglassSlidesDownAndComesBack) {
    strip->slideDownHourglass();
    advance(0.6);
    EXPECT_EQ(strip->getTimer()->getPosition(), strip->getHourglassAwayPosition());
    EXPECT_EQ(strip->getTimer()->getOpacity(), 0);
    // Hiding does not move the hourglass back. Only showing it again restores the home position
    // and full opacity, and both happen without any time passing.
    strip->setHourglassVisible(false);
    EXPECT_EQ(strip->getTimer()->getPosition(), strip->getHourglassAwayPosition());
    strip->setHourglassVisible(true);
    EXPECT_EQ(strip->getTimer()->getPosition(), strip->getHourglassHomePosition());
    EXPECT_EQ(strip->getTimer()->getOpacity(), 255);
}

TEST_F(PlayersPanelTest, WigglesTipToFortyFiveDegreesAndSettle) {
    // The tilt is reached within the first 0.1 s, and the rest of the time is spent settling back
    // to zero.
    strip->wiggleHourglass(1);
    advance(0.1);
    EXPECT_NEAR(strip->getTimer()->getRotation(), 45, 0.5);
    advance(1);
    EXPECT_NEAR(strip->getTimer()->getRotation(), 0, 0.01);

    // With 2 passed, the glass is at 45 degrees after 0.1 s, at -45 after 1.1 s and at rest after
    // 2.1 s, so each of the two wiggles takes about one second.
    strip->wiggleTwiceHourglass(2);
    advance(0.1);
    EXPECT_NEAR(strip->getTimer()->getRotation(), 45, 0.5);
    advance(1);
    EXPECT_NEAR(strip->getTimer()->getRotation(), -45, 0.5);
    advance(1);
    EXPECT_NEAR(strip->getTimer()->getRotation(), 0, 0.01);
}

TEST_F(PlayersPanelTest, OpponentLeavesAndPlayerFlies) {
    strip->hideRightPlayerPanel();
    advance(0.6);
    // The leaving opponent ends at the same away point as the hourglass, with avatar border and
    // score faded out.
    EXPECT_EQ(strip->getRightPlayerPanel()->getPosition(), strip->getHourglassAwayPosition());
    EXPECT_EQ(strip->getRightPlayerPanel()->getAvatarFrame()->getAvatarBorder()->getOpacity(), 0);
    EXPECT_EQ(strip->getRightPlayerPanel()->getScore()->getOpacity(), 0);
    // Making the panel visible brings the score's opacity back at once, so no time is advanced
    // before the check.
    strip->setRightPlayerPanelVisible(true);
    EXPECT_EQ(strip->getRightPlayerPanel()->getScore()->getOpacity(), 255);

    int done = 0;
    strip->moveAndScaleLeftPlayerPanel(Vec2(540, 960), 2, [&done](void* d) {
        EXPECT_EQ(d, nullptr);
        ++done;
    });
    // The flight must still be running after 0.4 s and be finished by 0.6 s, with exactly one
    // callback.
    advance(0.4);
    EXPECT_EQ(done, 0);
    advance(0.2);
    EXPECT_EQ(done, 1);
    // The target is given in world coordinates while getPosition() is relative to the parent, so
    // the position is converted before comparing.
    EXPECT_EQ(strip->getLeftPlayerPanel()->getParent()->convertToWorldSpace(strip->getLeftPlayerPanel()->getPosition()),
              Vec2(540, 960));
    EXPECT_FLOAT_EQ(strip->getLeftPlayerPanel()->getScale(), 2);

    PlayerPanel* left = strip->getLeftPlayerPanel();
    int shrunk = 0;
    // The score and nickname fade out together, the nickname also shrinks to zero, and one
    // callback reports the end.
    left->scaleDownFlipScoreAndNickname([&shrunk](void*) { ++shrunk; });
    advance(0.6);
    EXPECT_EQ(shrunk, 1);
    EXPECT_EQ(left->getScore()->getOpacity(), 0);
    EXPECT_EQ(left->getNicknameLabel()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(left->getNicknameLabel()->getScale(), 0);
}

TEST_F(PlayersPanelTest, CopyToGivesTheOtherPanelThePlayerAtOnce) {
    PlayerPanel* from = strip->getLeftPlayerPanel();
    from->setAvatar("zevolant-avatar.png");
    from->setLevel("7");
    from->setNickname("Carol");
    from->setScore("45");
    // The target panel is neither sized nor added to the scene, so copying must not depend on
    // either.
    PlayerPanel* to = PlayerPanel::create(1);
    ASSERT_NE(to, nullptr);
    // No time passes between the copy and the checks, so the values must arrive directly and not
    // through an animation such as the score's flip.
    from->copyTo(to);
    EXPECT_EQ(to->getAvatarFrame()->getAvatar(), "zevolant-avatar.png");
    EXPECT_EQ(to->getAvatarFrame()->getLevel(), "7");
    EXPECT_EQ(to->getNicknameLabel()->getString(), "Carol");
    EXPECT_EQ(to->getScore()->getValueStr(), "45");
}

// The window is wider than the visible area, so the limit is taken from
// the window: 47 % of 1080.
class NicknameTest : public quizscreens_test::QuizScreensFixture {
protected:
    // NO_BORDER scales by the larger ratio, here 2160 / 1920 = 1.125 against 1080 / 1080 = 1. The
    // visible width is then 1080 / 1.125 = 960, while the window stays 1080 wide in design units.
    // The view is installed before the panel is made, so the panel works with these sizes.
    NicknameTest() {
        view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 1080, 2160));
        director().setOpenGLView(view);
        view->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::NO_BORDER);
        panel = PlayerPanel::create(2);
        if (panel) panel->setSize(Size(500, 200));
    }
    void SetUp() override {
        ASSERT_NE(panel, nullptr);
        // If these two widths were equal, the test could not tell which of them the limit comes
        // from, so the setup itself is checked first.
        ASSERT_EQ(director().getVisibleSize().width, 960);
        ASSERT_EQ(director().getWinSize().width, 1080);
    }
    // The label may be scaled, so its content width alone would not be the width that is drawn.
    float width() const {
        const engine::Label* label = panel->getNicknameLabel();
        return label->getContentSize().width * label->getScaleX();
    }

    engine::GLView* view = nullptr;
    PlayerPanel* panel = nullptr;
};

TEST_F(NicknameTest, LongNicknamesAreCutByWholeCharacters) {
    const float limit = 0.47f * 1080;
    // The longest run of "W" that fits the window's limit but not the visible one's.
    std::string fits;
    for (int n = 1; n < 400; ++n) {
        panel->fitLabel(std::string(static_cast<size_t>(n), 'W'));
        if (width() > limit) break;
        fits = std::string(static_cast<size_t>(n), 'W');
    }
    ASSERT_FALSE(fits.empty());
    ASSERT_EQ(fits.find("..."), std::string::npos);
    // The search may have left a longer text in the label, so the fitting one is set again before
    // it is checked.
    panel->fitLabel(fits);
    EXPECT_EQ(panel->getNicknameLabel()->getString(), fits);
    // A limit taken from the visible width would be 451.2. A text wider than that, kept whole,
    // shows that the window's 507.6 is in force.
    EXPECT_GT(width(), 0.47f * 960);

    struct Case {
        std::string text;
        std::string expected;  // empty: cut, checked below
    };
    // Each of these letters takes two bytes in UTF-8, so a cut that counted bytes could fall
    // inside one.
    const std::string accents = fits + "\xC3\xA9\xC3\xA9\xC3\xA9";  // "ééé" past the limit
    for (const Case& c : {Case{"Bob", "Bob"}, Case{fits + "WWWW", ""}, Case{accents, ""}}) {
        SCOPED_TRACE(c.text);
        panel->fitLabel(c.text);
        const std::string shown = panel->getNicknameLabel()->getString();
        if (!c.expected.empty()) {
            EXPECT_EQ(shown, c.expected);
            continue;
        }
        // The size is unsigned, so subtracting 3 from a shorter string would wrap round to a huge
        // number.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        // In UTF-8 a byte that continues a character has the top bits 10. For an accented letter
        // here, C3 starts it and A9 continues it, since A9 & C0 = 80. If the first dropped byte
        // were A9, the cut would have split the letter.
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
        // Never half a character: what is kept is a prefix ending at a character's end.
        EXPECT_TRUE(kept.size() == c.text.size() || (static_cast<unsigned char>(c.text[kept.size()]) & 0xC0) != 0x80);
    }
    panel->fitLabel("Dave");
    // An empty nickname is ignored and the label keeps the text it had.
    panel->setNickname("");
    EXPECT_EQ(panel->getNicknameLabel()->getString(), "Dave");
}

}  // namespace
