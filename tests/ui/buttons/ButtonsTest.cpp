/*
 * Tests the logo button, the bookmark button, the badge and the notice with generated pictures,
 * simulated taps and the audio engine's list of calls. A test creates a widget, adds it to the
 * scene if it has to receive touches, and reads positions, sizes and scales back through getters.
 * Counters captured by the listeners show how often a tap got through, and comparing the sender
 * shows that the widget itself is reported and not one of its inner parts.
 */
#include "ui/buttons/Badge.h"
#include "ui/buttons/BookmarkButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/buttons/Notice.h"

#include "../UiFixture.h"

#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/AnswerButton.h"
#include "ui/CommonButton.h"
#include "ui/ImageButton.h"
#include "ui/LabelRichTTF.h"

#include "engine/app/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "core/services/AudioController.h"
#include "support/InstalledAppCtrl.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

class ButtonsTest : public ui_test::UiFixture {
protected:
    ButtonsTest() {
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        // Extends the base fixture's list instead of replacing it, so the common pictures can
        // still be found.
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        paths.push_back("res/iphone6plus/powerups");
        paths.push_back("res/iphone6plus/powerup-screen");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        // The audio engine is a shared instance, so calls recorded before this point would be
        // counted by clicks() as well.
        engine::AudioEngine::getInstance()->clearCalls();
    }

    int clicks() const {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls())
            if (call.op == engine::AudioEngine::Op::PLAY_EFFECT && call.path.find("Click-2.wav") != std::string::npos)
                ++count;
        return count;
    }
    // The file is matched as a substring, so a label path with a folder in front of the configured
    // name still passes. The colour tells apart two fonts that use the same file.
    static bool sameFont(const zv::FontConfigTTF& font, const engine::Label* label) {
        return label->getFontFilePath().find(font.fontPath) != std::string::npos &&
               label->getTextColor() == font.textColor;
    }

    // The click sound plays through its sound effects.
    testing_support::InstalledAppCtrl appCtrl;
};

TEST_F(ButtonsTest, LogoButtonIsAsWideAsAskedAtItsScale) {
    struct Case {
        float width;
        float scale;
    };
    for (const Case c : {Case{300, 0.5f}, Case{600, 1.0f}, Case{900, 0.75f}}) {
        SCOPED_TRACE(c.width);
        auto* button = zv::CommonButtonWithLogo::create(c.width, "Log in", c.scale, 1.0f, "fb-logo.png");
        ASSERT_NE(button, nullptr);
        // The content is laid out in unscaled units: a width of 300 at scale 0.5 needs a content
        // width of 600, which the scale brings back to 300.
        EXPECT_FLOAT_EQ(c.width / c.scale, button->getContentSize().width);
        EXPECT_FLOAT_EQ(c.width, button->getContentSize().width * button->getScale());
        // The inner button alone is drawn at 150/170 of the standard height, so the factor 170 /
        // 150 has to bring it back to the full height.
        EXPECT_FLOAT_EQ(UIHelper::getInstance()->buttonHeight,
                        button->getButton()->getContentSize().height * button->getButton()->getScaleY() *
                            button->getScale() * 170 / 150)
            << "as tall as a standard button";
        // The caption's scale cancels that of the whole button: at scale 0.5 it is 2, so the text
        // keeps its configured size.
        EXPECT_FLOAT_EQ(1.0f / c.scale, button->getCaption()->getScale());
    }
    // A missing logo makes create() fail with null and a log line that names the file, instead of
    // giving a button without a logo.
    EXPECT_EQ(nullptr, zv::CommonButtonWithLogo::create(300, "x", 1, 1, "no-such-logo.png"));
    EXPECT_TRUE(log().contains("no-such-logo.png"));
}

TEST_F(ButtonsTest, LogoButtonHandsItselfToItsListenerAndSwitchesItsCaption) {
    auto* button = zv::CommonButtonWithLogo::create(600, "Sign up", 1.0f, 1.0f, "fb-logo.png");
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    button->setPosition(Vec2(540, 960));
    const zv::ConfigFonts& fonts = zv::Config::getInstance()->fonts;
    EXPECT_TRUE(sameFont(fonts.answerFont, button->getCaption()));
    engine::Ref* heard = nullptr;
    int calls = 0;
    button->setClickListener([&](engine::Ref* sender) {
        heard = sender;
        ++calls;
    });
    // The inner button carries the widget's position and scale, so its middle is converted to
    // world space before it is tapped.
    const Vec2 centre = button->getButton()->convertToWorldSpace(
        Vec2(button->getButton()->getContentSize().width / 2, button->getButton()->getContentSize().height / 2));
    tap(centre);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(button, heard);
    EXPECT_EQ(1, clicks()) << "the inner button's click";

    // Disabling has two effects to check: the caption takes the dark font, and the tap below
    // leaves the call count at 1.
    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(sameFont(fonts.answerDarkFont, button->getCaption()));
    tap(centre);
    EXPECT_EQ(1, calls);
    button->setEnabled(true);
    EXPECT_TRUE(sameFont(fonts.answerFont, button->getCaption()));
}

TEST_F(ButtonsTest, BookmarkIconsFollowTheShiftOfTheirTime) {
    auto* button = zv::BookmarkButton::create();
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    const Size size = button->getImageButton()->getContentSize();  // 180 x 180
    button->setImage("powerup-copy-cat-active.png");
    ASSERT_NE(button->getIcon(), nullptr);
    // The icon sits at 0.5 plus the shift, as a share of the button's size. The default shift is
    // therefore (-0.04, 0.04), and the shift (0.1, -0.2) set below gives 0.6 and 0.3.
    EXPECT_FLOAT_EQ(0.46f * size.width, button->getIcon()->getPositionX());
    EXPECT_FLOAT_EQ(0.54f * size.height, button->getIcon()->getPositionY());
    // A new shift is only read by the next setImage(), so the order of these two calls decides
    // where an icon lands.
    button->setShadowShift(Vec2(0.1f, -0.2f));
    EXPECT_FLOAT_EQ(0.46f * size.width, button->getIcon()->getPositionX()) << "the shown icon stays";
    button->setImage("powerup-remove-2-active.png");
    EXPECT_FLOAT_EQ(0.6f * size.width, button->getIcon()->getPositionX());
    EXPECT_FLOAT_EQ(0.3f * size.height, button->getIcon()->getPositionY());
    button->setFlippedHorizontally(true);
    // Only the button picture is mirrored. The icon keeps its scale of 1, so it stays readable.
    EXPECT_EQ(-1, button->getImageButton()->getScaleX());
    EXPECT_EQ(1, button->getIcon()->getScaleX());

    int downs = 0;
    int ups = 0;
    // The comparison adds 1 only when the sender is the bookmark button, so a call that reports an
    // inner node leaves the counter at 0.
    button->setTouchDownCallback([&](engine::Ref* sender) { downs += sender == button; });
    button->setTouchUpCallback([&](engine::Ref* sender) { ups += sender == button; });
    button->setPosition(Vec2(100, 100));
    // 90 units from the position on each axis, half of the 180 x 180 picture.
    tap(Vec2(190, 190));
    EXPECT_EQ(1, downs);
    EXPECT_EQ(1, ups);
    EXPECT_EQ(0, clicks()) << "no sound";
    button->setEnabled(false);
    tap(Vec2(190, 190));
    EXPECT_EQ(1, ups);

    // A button created from three given pictures starts with no shift, unlike the default one
    // above.
    EXPECT_EQ(Vec2(), zv::BookmarkButton::create("powerup-button.png", "powerup-button.png", "powerup-button.png")
                          ->getShadowShift());
}

TEST_F(ButtonsTest, BadgeSizeFollowsItsImage) {
    auto* badge = zv::Badge::create();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(sameFont(zv::Config::getInstance()->fonts.buttonFont, badge->getText()));
    badge->setImage("ps-powerup-badge.png");  // 90 x 90
    EXPECT_EQ(Size(90, 90), badge->getContentSize());
    // The content size follows the scaled picture: 90 * 0.5 = 45.
    badge->setImageScale(0.5f);
    EXPECT_EQ(Size(45, 45), badge->getContentSize());
    // The shift moves the picture under the text; the text stays at the origin.
    badge->setShadowShift(Vec2(3, -4));
    EXPECT_EQ(Vec2(3, -4), badge->getImage()->getPosition());
    EXPECT_EQ(Vec2(0, 0), badge->getText()->getPosition());
    badge->setText("12");
    EXPECT_EQ("12", badge->getText()->getString());
    // A picture that cannot be found is logged and leaves the size from the last good one.
    badge->setImage("no-such-badge.png");
    EXPECT_EQ(Size(45, 45), badge->getContentSize());
    EXPECT_TRUE(log().contains("no-such-badge.png"));
}

TEST_F(ButtonsTest, NoticeClosesFromItsStripAndLetsOtherTouchesThrough) {
    auto* notice = zv::Notice::create();
    ASSERT_NE(notice, nullptr);
    notice->setImage("ps-notice.png");  // 800 x 200, centred on (540, 960)
    notice->setPosition(Vec2(540, 960));
    scene()->addChild(notice);
    EXPECT_EQ(Size(800, 200), notice->getContentSize());
    // The text box is 90% of the notice's width, 0.9 * 800 = 720, at full height.
    EXPECT_EQ(Size(720, 200), notice->getText()->getContentSize());
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++behind;
        return true;
    };
    // This listener stands for whatever lies behind the notice. It hears a touch only if the
    // notice did not take it.
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    int closes = 0;
    notice->setCloseListener([&](void* sender) { closes += sender == notice; });
    struct Case {
        Vec2 at;
        bool closes;
    };
    // The notice covers x from 140 to 940 and y from 860 to 1060, so its right edge is at 540 +
    // 400 and its upper half starts at 960.
    const Case cases[] = {
        {Vec2(540 + 400, 960 + 50), true},    // the right edge, upper half
        {Vec2(540 + 330, 960 + 10), true},    // just inside the strip
        {Vec2(540, 960 + 50), false},         // the middle
        {Vec2(540 + 400, 960 - 50), false},   // the right edge, lower half
        {Vec2(540 + 490, 960 + 50), false},   // beyond the strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        // The counters run on through all cases, so each case is judged by what its own tap added:
        // either one close or one touch passed on, never both.
        const int before = closes;
        const int passed = behind;
        tap(c.at);
        EXPECT_EQ(before + (c.closes ? 1 : 0), closes);
        EXPECT_EQ(passed + (c.closes ? 0 : 1), behind);
    }
    // The mark sits inside the top-right corner.
    const engine::Label* mark = notice->getCloseMark();
    EXPECT_EQ("X", mark->getString());
    // Positions inside the notice are measured from its centre, so its right edge is at 800 / 2 =
    // 400.
    EXPECT_LT(mark->getPositionX(), 400);
    EXPECT_GT(mark->getPositionX(), 300);
}

}  // namespace
